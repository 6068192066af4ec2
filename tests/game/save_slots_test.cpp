// The save slots: file names and sizes, where the blocks lie in the parts, a byte-exact round trip
// with the random sequence continuing from the stamp, saves that fail without touching the old
// slot, loads that refuse a damaged slot without touching the running game, and the older layout.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/storage/save_block.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/numbers.h"
#include "game/explanations.h"
#include "game/save_slots.h"
#include "platform/instance_lock.h"
#include "platform/platform.h"
#include "tests/support/game_tables.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/test_support.h"
#include "tests/game/saved_game.h"

namespace {

namespace fs = std::filesystem;

using test_support::ReadFileBytes;
using test_support::WriteFileBytes;
using saved_game::ChronicleBytes;
using saved_game::FillGame;
using saved_game::Snapshot;

// The plain data of a part file (behind the description), or nothing when it does not decode.
std::vector<uint8_t> PlainOf(const std::vector<uint8_t>& file, int part) {
    const uint32_t n = kSavePartPlainBytes[part];
    std::vector<uint8_t> plain(n);
    if (file.size() != n + kSavePartHeaderBytes ||
        !DecodeSaveBlock(file.data() + kSaveDescriptionBytes, n + 4, plain.data(), n)) {
        return {};
    }
    return plain;
}

// A file layer that fails on request: opening one name, or writing one name short.
class FaultyFiles : public plat::Files {
public:
    explicit FaultyFiles(plat::Files* inner) : inner_(inner) {}
    std::string failOpen;
    std::string shortWrite;

    int Open(const char* path, plat::OpenMode mode) override {
        if (path == failOpen) return 0;
        const int handle = inner_->Open(path, mode);
        if (handle > 0) names_[handle] = path;
        return handle;
    }
    void Close(int h) override { inner_->Close(h); }
    long Read(int h, void* buf, size_t n) override { return inner_->Read(h, buf, n); }
    long Write(int h, const void* buf, size_t n) override {
        if (names_[h] == shortWrite && n > 0) --n;
        return inner_->Write(h, buf, n);
    }
    long Seek(int h, long pos) override { return inner_->Seek(h, pos); }
    long Size(int h) override { return inner_->Size(h); }
    bool Exists(const char* p) override { return inner_->Exists(p); }
    bool Remove(const char* p) override { return inner_->Remove(p); }
    bool Rename(const char* from, const char* to) override { return inner_->Rename(from, to); }
    bool Flush(int h) override { return inner_->Flush(h); }
    bool FlushFolder(const char* f) override { return inner_->FlushFolder(f); }
    bool ReplaceWhole(const char* p, const void* bytes, size_t n) override { return inner_->ReplaceWhole(p, bytes, n); }
    std::string HostPath(const char* p) override { return inner_->HostPath(p); }
    std::vector<std::string> List(const char* f, const char* pat) override { return inner_->List(f, pat); }
    void ResetCurrentFolder() override { inner_->ResetCurrentFolder(); }

private:
    plat::Files* inner_;
    std::map<int, std::string> names_;
};

class SaveSlots : public testing::Test {
protected:
    void SetUp() override {
        root_ = test_support::MakeTempDir("save-slots");
        fs::create_directories(root_ + "/SAVEDATA");
        platform_ = &test_support::StartMainWindow(root_);
        test_support::AllocGameTables();
        if (g_FacePictureBlock.GetData() == nullptr) {
            ASSERT_EQ(g_FacePictureBlock.bAlloc(kFacePictureBytes), 1);
        }
    }
    void TearDown() override { ReleaseTableModules(); }

    std::string Host(int slot, int part) const {
        std::string name = SaveFileName(slot, part);
        return root_ + "/SAVEDATA/" + name.substr(9);
    }
    std::vector<std::vector<uint8_t>> SlotFiles(int slot) const {
        std::vector<std::vector<uint8_t>> files;
        for (int part = 0; part < kSavePartCount; ++part) files.push_back(ReadFileBytes(Host(slot, part)));
        return files;
    }
    bool NoTemporaryFiles() const {
        for (const auto& entry : fs::directory_iterator(root_ + "/SAVEDATA")) {
            if (entry.path().extension() == ".TMP") return false;
        }
        return true;
    }

    std::string root_;
    plat::null::NullPlatform* platform_ = nullptr;
};

TEST_F(SaveSlots, APartFileHasItsSizeNameAndTheSameDescription) {
    EXPECT_STREQ(SaveFileName(2, 7), "SAVEDATA\\SVDATA3H.RZQ");
    EXPECT_STREQ(SaveFileName(0, 0), "SAVEDATA\\SVDATA1A.RZQ");
    FillGame(1);
    ASSERT_EQ(SaveGame(1), 1);
    const uint32_t sizes[kSavePartCount] = {1478945, 1344055, 1344055, 1344055, 1344055,
                                            1344055, 1228855, 242019,  293655};
    const auto files = SlotFiles(1);
    for (int part = 0; part < kSavePartCount; ++part) {
        SCOPED_TRACE(part);
        EXPECT_EQ(files[part].size(), sizes[part]);
        EXPECT_TRUE(std::equal(files[part].begin(), files[part].begin() + kSaveDescriptionBytes, files[0].begin()));
        const std::vector<uint8_t> plain = PlainOf(files[part], part);
        ASSERT_FALSE(plain.empty());
        const char magic[] = {'R', 'Z', 'Q', ' ', 'S', 'A', 'V', 'E', 'D', 'A', 'T', 'A', static_cast<char>('A' + part), 0};
        EXPECT_EQ(std::memcmp(plain.data(), magic, sizeof(magic)), 0);
    }
    EXPECT_TRUE(IsSlotComplete(1));
    EXPECT_FALSE(IsSlotComplete(0));
    EXPECT_STREQ(ReadSlotDescription(0), kNoDataDescription);
    EXPECT_STRNE(ReadSlotDescription(1), kNoDataDescription);
    EXPECT_EQ(SaveGame(4), 0);
    EXPECT_TRUE(NoTemporaryFiles());
}

TEST_F(SaveSlots, BlocksLieAtTheirPlainOffsets) {
    FillGame(2);
    ASSERT_EQ(SaveGame(0), 1);
    const auto a = PlainOf(ReadFileBytes(Host(0, 0)), 0);
    const auto g = PlainOf(ReadFileBytes(Host(0, 6)), 6);
    const auto i = PlainOf(ReadFileBytes(Host(0, 8)), 8);
    ASSERT_FALSE(a.empty() || g.empty() || i.empty());
    EXPECT_EQ(std::memcmp(a.data() + 1474488, g_JapanRecordDataMem.GetData(), kJapanRecordDataBytes), 0);
    EXPECT_EQ(std::memcmp(a.data() + 14, GetGameStateBlock(), kGameStateBytes), 0);
    EXPECT_EQ(std::memcmp(i.data() + 235986, ChronicleBytes().data(), kChronicleBytes), 0);
    // Faces 15 and 16 end part G; the last result season lies before them.
    EXPECT_EQ(std::memcmp(g.data() + g.size() - 230400, g_FacePictureBlock.GetData() + 15 * 115200, 230400), 0);
    EXPECT_EQ(std::memcmp(g.data() + 14, g_ResultMem.GetData() + 4992000, 998400), 0);
}

TEST_F(SaveSlots, ALoadRestoresEveryBlockAndTheRandomSequenceOfTheSave) {
    FillGame(3);
    SetRandomSeed(0x12345678);
    std::vector<int16_t> expected;
    {
        ScopedRandomSeed at(0x12345678);
        for (int k = 0; k < 8; ++k) expected.push_back(NextRandom());
    }
    ASSERT_EQ(SaveGame(3), 1);
    EXPECT_EQ(GetSavedRandomState(), 0x12345678u);
    const auto saved = Snapshot();

    FillGame(4);
    SetRandomSeed(99);
    ASSERT_EQ(LoadGame(3), 1);
    EXPECT_TRUE(Snapshot() == saved);
    std::vector<int16_t> drawn;
    for (int k = 0; k < 8; ++k) drawn.push_back(NextRandom());
    EXPECT_EQ(drawn, expected);

    // The single-part readers install the same bytes.
    FillGame(5);
    EXPECT_EQ(LoadSavePartA(3) && LoadSavePartsBToG(3) && LoadSavePartH(3) && LoadSavePartI(3), 1);
    EXPECT_TRUE(Snapshot() == saved);
}

TEST_F(SaveSlots, AFailedSaveLeavesTheOldSlotAndNoTemporaryFile) {
    FillGame(6);
    ASSERT_EQ(SaveGame(0), 1);
    const auto old = SlotFiles(0);
    plat::Services services = plat::Get();
    FaultyFiles faulty(services.files);
    plat::Services patched = services;
    patched.files = &faulty;

    const struct {
        const char* what;
        std::string failOpen;
        std::string shortWrite;
        uint32_t heapLeft;   // 0: the work heap as it is
    } cases[] = {
        {"part C cannot be created", std::string(SaveFileName(0, 2)) + ".TMP", "", 0},
        {"part F is written short", "", std::string(SaveFileName(0, 5)) + ".TMP", 0},
        {"the work heap is full", "", "", 1000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FillGame(7);
        faulty.failOpen = c.failOpen;
        faulty.shortWrite = c.shortWrite;
        void* hog = nullptr;
        if (c.heapLeft != 0) {
            hog = g_WorkHeap.Alloc(kWorkHeapBytes - c.heapLeft);
            ASSERT_NE(hog, nullptr);
        }
        plat::Install(patched);
        EXPECT_EQ(SaveGame(0), 0);
        plat::Install(services);
        if (hog != nullptr) g_WorkHeap.Free(hog);
        EXPECT_TRUE(SlotFiles(0) == old);
        EXPECT_TRUE(NoTemporaryFiles());
    }
}

TEST_F(SaveSlots, ADamagedSlotIsRefusedWithTheRunningGameUntouched) {
    FillGame(8);
    ASSERT_EQ(SaveGame(1), 1);
    const auto good = SlotFiles(1);
    const struct {
        const char* what;
        int part;
        void (*damage)(std::vector<uint8_t>& bytes, const std::vector<std::vector<uint8_t>>& slot);
    } cases[] = {
        {"part I fails its checksum", 8, [](auto& b, const auto&) { b[b.size() - 100] ^= 0x5A; }},
        {"part C carries part B's magic", 2, [](auto& b, const auto& slot) { b = slot[1]; }},
        {"part C is truncated", 2, [](auto& b, const auto&) { b.pop_back(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good[c.part];
        c.damage(bytes, good);
        WriteFileBytes(Host(1, c.part), bytes);
        FillGame(9);
        const auto running = Snapshot();
        EXPECT_EQ(LoadGame(1), 0);
        EXPECT_TRUE(Snapshot() == running);
        WriteFileBytes(Host(1, c.part), good[c.part]);
    }
    EXPECT_EQ(LoadGame(1), 1);
}

TEST_F(SaveSlots, TheDescriptionIsAtMost37BytesAndTheOlderLayoutIsRecognised) {
    FillGame(10);
    ASSERT_EQ(SaveGame(2), 1);
    EXPECT_EQ(HasNoOldSaveParts(2), 1);
    EXPECT_EQ(IsOldSavePart(2, 4), 0);

    // A part E without its description is the older layout.
    const std::vector<uint8_t> e = ReadFileBytes(Host(2, 4));
    WriteFileBytes(Host(2, 4), std::vector<uint8_t>(e.begin() + kSaveDescriptionBytes, e.end()));
    EXPECT_EQ(IsOldSavePart(2, 4), 1);
    EXPECT_EQ(HasNoOldSaveParts(2), 0);

    // A part A of long text gives its first 37 bytes, ended.
    WriteFileBytes(Host(2, 0), std::vector<uint8_t>(100, '%'));
    EXPECT_EQ(std::string(ReadSlotDescription(2)), std::string(37, '%'));
}

// A scripted dialogue with the slots chosen and the answers given in turn; what was said or asked
// in order, without the slot menus and the opening and closing of the talk.
struct SlotScript {
    SlotScript(std::deque<int32_t> slots, std::deque<bool> answers) {
        script.choices = std::move(slots);
        script.answers = std::move(answers);
    }
    std::vector<std::string> Said() const {
        std::vector<std::string> out;
        for (const std::string& line : script.lines)
            if (line.rfind("menu", 0) != 0 && line.rfind("open", 0) != 0 && line != "close") out.push_back(line);
        return out;
    }
    test_support::ScriptedDialogue script;
    ScopedDialogue use{script};
};

using Said = std::vector<std::string>;

TEST_F(SaveSlots, TheSaveDialogueAsksByTheSlotsStateAndNoAsksAgain) {
    FillGame(11);
    {
        SlotScript d({0, 0}, {false, true});
        EXPECT_EQ(AskSaveSlot(), 1);
        EXPECT_EQ(d.Said(), (Said{"say 8031", "ask 8033 → no", "say 8031", "ask 8033 → yes", "prompt 8034", "say 8035"}));
    }
    {
        SlotScript d({0}, {true});
        EXPECT_EQ(AskSaveSlot(), 1);
        EXPECT_EQ(d.Said(), (Said{"say 8031", "ask 8032 → yes", "prompt 8034", "say 8035"}));
    }
    {
        SlotScript d({-1}, {});
        EXPECT_EQ(AskSaveSlot(), 0);
        EXPECT_EQ(d.Said(), (Said{"say 8031"}));
    }
}

TEST_F(SaveSlots, TheLoadDialogueRefusesEmptyAndBrokenSlotsAndLoadsAGoodOne) {
    FillGame(12);
    ASSERT_EQ(SaveGame(2), 1);
    ASSERT_EQ(SaveGame(3), 1);
    ASSERT_EQ(SaveGame(0), 1);   // last, so the running stamp is slot 0's
    const auto saved = Snapshot();
    // Slot 2 has a truncated part C, slot 3 a part I that fails its checksum.
    std::vector<uint8_t> c = ReadFileBytes(Host(2, 2));
    c.pop_back();
    WriteFileBytes(Host(2, 2), c);
    std::vector<uint8_t> i = ReadFileBytes(Host(3, 8));
    i[i.size() - 7] ^= 0x33;
    WriteFileBytes(Host(3, 8), i);

    FillGame(13);
    const auto running = Snapshot();
    {
        SlotScript d({1, 2, -1}, {});
        EXPECT_EQ(AskLoadSlot(974), 1);
        EXPECT_EQ(d.Said(), (Said{"say 8036", "say 8037", "say 8036", "say 8039", "say 8036"}));
    }
    {
        SlotScript d({3}, {true});
        EXPECT_EQ(AskLoadSlot(962), 2);
        EXPECT_EQ(d.Said(), (Said{"say 8036", "ask 8038 → yes", "prompt 8040", "say 8039"}));
        EXPECT_EQ(d.script.talks[0].speaker, 962);
    }
    EXPECT_TRUE(Snapshot() == running);
    {
        SlotScript d({0, 0}, {false, true});
        EXPECT_EQ(AskLoadSlot(962), 0);
        EXPECT_EQ(d.Said(), (Said{"say 8036", "ask 8038 → no", "say 8036", "ask 8038 → yes", "prompt 8040", "say 8041"}));
    }
    EXPECT_TRUE(Snapshot() == saved);
}

// An explanation offered before a save is carried by it; one offered after the save, which that
// save cannot hold, stays offered when the player loads it: he was offered it.
TEST_F(SaveSlots, ExplanationsOfferedBeforeAndSinceTheSaveStayOfferedAfterALoad) {
    FillGame(14);
    ResetGameStateBlock();
    {
        test_support::ScriptedDialogue script;   // no to the offer
        ScopedDialogue use(script);
        ExplainFeature01();
        ASSERT_EQ(SaveGame(0), 1);
        ExplainFeature05();
    }
    ResetGameStateBlock();
    ASSERT_EQ(LoadGame(0), 1);
    EXPECT_TRUE(IsExplanationShown(1)) << "the save's own flag";
    EXPECT_FALSE(IsExplanationShown(5)) << "the save itself is installed as written";

    ResetGameStateBlock();
    SlotScript d({0}, {true});
    EXPECT_EQ(AskLoadSlot(962), 0);
    for (uint32_t flag : {1u, 5u}) EXPECT_TRUE(IsExplanationShown(flag)) << flag;
    EXPECT_FALSE(IsExplanationShown(2));
}

// A file layer that loses the power after `stepsLeft` more changes (a write, a flush, a rename, a
// removal, the whole replacement of a file): that change and every later one throw PowerCut.
// What was written but never flushed is then lost, as the disk's cache would lose it.
struct PowerCut {};

class CrashingFiles : public plat::Files {
public:
    explicit CrashingFiles(plat::Files* inner) : inner_(inner) {}
    long stepsLeft = -1;   // negative: the power never goes
    std::vector<std::string> steps;   // the changes made, in order

    // Empties every file whose last writes never reached the disk.
    void LoseUnflushed() {
        for (const std::string& name : unflushed_) {
            const std::string host = inner_->HostPath(name.c_str());
            if (fs::exists(host)) fs::resize_file(host, 0);
        }
        unflushed_.clear();
    }

    int Open(const char* path, plat::OpenMode mode) override {
        const int handle = inner_->Open(path, mode);
        if (handle > 0) names_[handle] = path;
        return handle;
    }
    void Close(int h) override { inner_->Close(h); }
    long Read(int h, void* buf, size_t n) override { return inner_->Read(h, buf, n); }
    long Write(int h, const void* buf, size_t n) override {
        Step("write " + names_[h]);
        unflushed_.insert(names_[h]);
        return inner_->Write(h, buf, n);
    }
    long Seek(int h, long pos) override { return inner_->Seek(h, pos); }
    long Size(int h) override { return inner_->Size(h); }
    bool Exists(const char* p) override { return inner_->Exists(p); }
    bool Remove(const char* p) override {
        Step(std::string("remove ") + p);
        unflushed_.erase(p);
        return inner_->Remove(p);
    }
    bool Rename(const char* from, const char* to) override {
        Step(std::string("rename ") + from);
        unflushed_.erase(to);
        if (unflushed_.erase(from) != 0) unflushed_.insert(to);
        return inner_->Rename(from, to);
    }
    bool Flush(int h) override {
        Step("flush " + names_[h]);
        unflushed_.erase(names_[h]);
        return inner_->Flush(h);
    }
    bool FlushFolder(const char* f) override {
        Step(std::string("flush folder ") + f);
        return inner_->FlushFolder(f);
    }
    bool ReplaceWhole(const char* p, const void* bytes, size_t n) override {
        Step(std::string("replace ") + p);
        return inner_->ReplaceWhole(p, bytes, n);
    }
    std::string HostPath(const char* p) override { return inner_->HostPath(p); }
    std::vector<std::string> List(const char* f, const char* pat) override { return inner_->List(f, pat); }
    void ResetCurrentFolder() override { inner_->ResetCurrentFolder(); }

private:
    void Step(const std::string& what) {
        if (stepsLeft == 0) throw PowerCut{};
        if (stepsLeft > 0) --stepsLeft;
        steps.push_back(what);
    }

    plat::Files* inner_;
    std::map<int, std::string> names_;
    std::set<std::string> unflushed_;
};

// The step at which a save into the slot writes its commit record, from one whole save made
// through the crashing layer (installed by the caller); past the steps when it writes none.
size_t CommitRecordStep(CrashingFiles& crashing, int slot) {
    crashing.steps.clear();
    EXPECT_EQ(SaveGame(slot), 1);
    size_t record = 0;
    while (record < crashing.steps.size() && crashing.steps[record].rfind("replace", 0) != 0) ++record;
    return record;
}

// The slot folder holds exactly the nine parts of each slot saved: nothing a save left behind.
std::vector<std::string> SaveFolderNames(const std::string& root) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root + "/SAVEDATA")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(SaveSlots, APowerCutAtAnyStepOfASaveLeavesTheOldGameOrTheNewOne) {
    FillGame(20);
    SetRandomSeed(0x1111);
    ASSERT_EQ(SaveGame(0), 1);
    const auto oldGame = Snapshot();
    const auto oldFiles = SlotFiles(0);
    const auto partNames = SaveFolderNames(root_);
    auto putOldSlotBack = [&] {
        fs::remove_all(root_ + "/SAVEDATA");
        fs::create_directories(root_ + "/SAVEDATA");
        for (int part = 0; part < kSavePartCount; ++part) WriteFileBytes(Host(0, part), oldFiles[part]);
    };
    auto startNewSave = [] {
        FillGame(21);
        SetRandomSeed(0x2222);
    };

    plat::Services services = plat::Get();
    CrashingFiles crashing(services.files);
    plat::Services patched = services;
    patched.files = &crashing;
    // Once through without a cut: the steps a save takes and the game it makes.
    startNewSave();
    plat::Install(patched);
    ASSERT_EQ(SaveGame(0), 1);
    plat::Install(services);
    const auto newGame = Snapshot();
    const std::vector<std::string> steps = crashing.steps;
    ASSERT_GT(steps.size(), 40u);   // nine writes, flushes and renames at least

    int oldOutcomes = 0, newOutcomes = 0;
    for (size_t cut = 0; cut < steps.size(); ++cut) {
        putOldSlotBack();
        startNewSave();
        crashing.stepsLeft = static_cast<long>(cut);
        crashing.steps.clear();
        plat::Install(patched);
        bool powerCut = false;
        try {
            SaveGame(0);
        } catch (const PowerCut&) {
            powerCut = true;
        }
        plat::Install(services);
        crashing.stepsLeft = -1;
        SCOPED_TRACE("power cut before " + steps[cut]);
        ASSERT_TRUE(powerCut);
        crashing.LoseUnflushed();

        // The next start.
        FillGame(22);
        FinishSaveCommits();
        ASSERT_EQ(LoadGame(0), 1);
        const auto loaded = Snapshot();
        ASSERT_TRUE(loaded == oldGame || loaded == newGame);
        (loaded == oldGame ? oldOutcomes : newOutcomes) += 1;
        EXPECT_EQ(SaveFolderNames(root_), partNames);
    }
    EXPECT_GT(oldOutcomes, 0);
    EXPECT_GT(newOutcomes, 0);
}

TEST_F(SaveSlots, APartCopiedFromAnotherSaveIsRefusedAsDamaged) {
    // Slot 1 is another game; slot 2 the same game in the same week (the same description) saved
    // from another point of the random sequence.
    FillGame(30);
    SetRandomSeed(0x3333);
    ASSERT_EQ(SaveGame(0), 1);
    SetRandomSeed(0x4444);
    ASSERT_EQ(SaveGame(2), 1);
    FillGame(31);
    ASSERT_EQ(SaveGame(1), 1);
    const auto good = SlotFiles(0);
    const struct {
        const char* what;
        int fromSlot;
        int part;
    } cases[] = {
        {"part C of another game", 1, 2},
        {"part H of the same week's other save", 2, 7},
        {"part A of the same week's other save", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(Host(0, c.part), ReadFileBytes(Host(c.fromSlot, c.part)));
        FillGame(32);
        const auto running = Snapshot();
        {
            SlotScript d({0, -1}, {true});
            EXPECT_EQ(AskLoadSlot(962), 2);
            EXPECT_EQ(d.Said(), (Said{"say 8036", "ask 8038 → yes", "prompt 8040", "say 8039"}));
        }
        EXPECT_TRUE(Snapshot() == running);
        WriteFileBytes(Host(0, c.part), good[c.part]);
    }
    EXPECT_EQ(LoadGame(0), 1);
}

TEST_F(SaveSlots, AFullDiskKeepsTheOldSaveAndSaysSo) {
    FillGame(40);
    ASSERT_EQ(SaveGame(0), 1);
    const auto oldGame = Snapshot();
    const auto oldFiles = SlotFiles(0);
    const auto partNames = SaveFolderNames(root_);
    long long slotBytes = 0;
    for (const auto& part : oldFiles) slotBytes += static_cast<long long>(part.size());
    const struct {
        const char* what;
        long long space;
    } cases[] = {
        {"the disk fills in part B", 2000000},
        {"the parts fit, the commit record does not", slotBytes + 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FillGame(41);
        plat::SetDiskSpaceForTests(c.space);
        {
            SlotScript d({0}, {true});
            EXPECT_EQ(AskSaveSlot(), 0);
            const Said said = d.Said();
            ASSERT_EQ(said.size(), 4u);
            EXPECT_EQ(said[1], "ask 8032 → yes");
            EXPECT_EQ(said[3].rfind("say 「", 0), 0u) << said[3];
        }
        plat::SetDiskSpaceForTests(-1);
        EXPECT_TRUE(SlotFiles(0) == oldFiles);
        EXPECT_EQ(SaveFolderNames(root_), partNames);
        ASSERT_EQ(LoadGame(0), 1);
        EXPECT_TRUE(Snapshot() == oldGame);
    }
}

TEST_F(SaveSlots, ASaveThatCanBeNeitherFinishedNorUndoneShowsTheSlotAsDamaged) {
    FillGame(50);
    ASSERT_EQ(SaveGame(3), 1);
    const auto oldFiles = SlotFiles(3);
    plat::Services services = plat::Get();
    CrashingFiles crashing(services.files);
    plat::Services patched = services;
    patched.files = &crashing;
    plat::Install(patched);
    // The steps of a save, then the same save again with the power gone right after its record.
    FillGame(51);
    const size_t record = CommitRecordStep(crashing, 3);
    ASSERT_LT(record, crashing.steps.size());
    for (int part = 0; part < kSavePartCount; ++part) WriteFileBytes(Host(3, part), oldFiles[part]);
    crashing.stepsLeft = static_cast<long>(record + 1);
    EXPECT_THROW(SaveGame(3), PowerCut);
    plat::Install(services);
    // Part D's temporary is gone and a folder stands in its name: the save can be neither
    // finished (a recorded part is missing) nor undone (the temporary cannot be removed).
    const std::string temporaryD = Host(3, 3) + ".TMP";
    fs::remove(temporaryD);
    fs::create_directories(temporaryD + "/x");

    FinishSaveCommits();
    EXPECT_STREQ(ReadSlotDescription(3), kDamagedSlotDescription);
    EXPECT_FALSE(IsSlotComplete(3));
    FillGame(53);
    const auto running = Snapshot();
    {
        SlotScript d({3, -1}, {});
        EXPECT_EQ(AskLoadSlot(962), 1);
        EXPECT_EQ(d.Said(), (Said{"say 8036", "say 8039", "say 8036"}));
    }
    EXPECT_TRUE(Snapshot() == running);

    // Once the obstacle is gone the next look at the slot undoes the save.
    fs::remove_all(temporaryD);
    EXPECT_TRUE(IsSlotComplete(3));
    EXPECT_TRUE(SlotFiles(3) == oldFiles);
}

// Every file of the slot folder with its bytes.
std::map<std::string, std::vector<uint8_t>> SaveFolderFiles(const std::string& root) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::directory_iterator(root + "/SAVEDATA")) {
        files[entry.path().filename()] = ReadFileBytes(entry.path().string());
    }
    return files;
}

// The game of seed k as a save of it installs it: the filled tables with the stamp k.
std::vector<std::vector<uint8_t>> GameOfSeed(uint32_t k) {
    FillGame(k);
    SetSavedRandomState(k);
    return Snapshot();
}

TEST_F(SaveSlots, WithoutTheLockAnotherCopysSaveUnderWayIsLeftAlone) {
    plat::Services services = plat::Get();
    CrashingFiles crashing(services.files);
    plat::Services patched = services;
    patched.files = &crashing;
    // The steps of a save; then another process makes the same save and stops right after its
    // record, as a copy still saving stands at that moment.
    plat::Install(patched);
    FillGame(61);
    const size_t record = CommitRecordStep(crashing, 3);
    plat::Install(services);
    ASSERT_LT(record, crashing.steps.size());
    const pid_t other = fork();
    if (other == 0) {
        crashing.stepsLeft = static_cast<long>(record + 2);
        plat::Install(patched);
        FillGame(62);
        SetRandomSeed(62);
        try {
            SaveGame(3);
        } catch (const PowerCut&) {
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    const auto underWay = SaveFolderFiles(root_);
    ASSERT_EQ(underWay.count("SVDATA4.CMT"), 1u);

    // Running without the lock, this copy may not know that the other has ended.
    platform_->instance.lockHeld = false;
    const struct {
        const char* what;
        std::function<bool()> refused;
    } looks[] = {
        {"a start", [] { FinishSaveCommits(); return true; }},
        {"a save into the slot", [] { FillGame(63); return SaveGame(3) == 0; }},
        {"a load of it", [] { return LoadGame(3) == 0; }},
        {"its description", [] { return std::strcmp(ReadSlotDescription(3), kDamagedSlotDescription) == 0; }},
        {"its completeness", [] { return !IsSlotComplete(3); }},
        {"a part's reader", [] { return LoadSavePartH(3) == 0; }},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.what);
        EXPECT_TRUE(look.refused());
        EXPECT_TRUE(SaveFolderFiles(root_) == underWay);
    }
    // Holding the lock, the copy finishes what the ended one left.
    platform_->instance.lockHeld = true;
    FinishSaveCommits();
    EXPECT_EQ(SaveFolderNames(root_).size(), static_cast<size_t>(kSavePartCount));
    ASSERT_EQ(LoadGame(3), 1);
    const auto loaded = Snapshot();
    EXPECT_TRUE(loaded == GameOfSeed(62));
}

// A child process saves games 1, 2, 3, ... into slot 0 without end and is killed with SIGKILL at
// a random moment; the next start must find the slot holding the last game it finished saving or
// the one it was saving, whole. RZQQV_KILLS sets the number of kills (24 by default).
TEST_F(SaveSlots, AProcessKilledAtRandomMomentsWhileSavingLeavesOneWholeGame) {
    const char* env = std::getenv("RZQQV_KILLS");
    const int kills = env != nullptr && std::atoi(env) > 0 ? std::atoi(env) : 24;
    uint32_t held = 1;
    FillGame(held);
    SetRandomSeed(held);
    // How long one save takes here: the kills fall within about two of them from the child's first.
    timespec before{}, after{};
    clock_gettime(CLOCK_MONOTONIC, &before);
    ASSERT_EQ(SaveGame(0), 1);
    clock_gettime(CLOCK_MONOTONIC, &after);
    const long saveMicros =
        std::max(1000L, (after.tv_sec - before.tv_sec) * 1000000L + (after.tv_nsec - before.tv_nsec) / 1000);
    std::mt19937 random(68);
    std::uniform_int_distribution<long> moment(0, 2 * saveMicros);

    int oldOutcomes = 0, newOutcomes = 0;
    for (int kill = 0; kill < kills; ++kill) {
        int progress[2];
        ASSERT_EQ(pipe(progress), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(progress[0]);
            for (uint32_t k = held + 1;; ++k) {
                FillGame(k);
                SetRandomSeed(k);
                dprintf(progress[1], "saving %u\n", k);
                if (SaveGame(0) == 1) dprintf(progress[1], "saved %u\n", k);
            }
        }
        close(progress[1]);
        // The moment falls after the child has begun its first save.
        FILE* lines = fdopen(progress[0], "r");
        char line[64];
        uint32_t saved = held, saving = held;
        unsigned first = 0;
        if (std::fgets(line, sizeof line, lines) != nullptr && std::sscanf(line, "saving %u", &first) == 1) {
            saving = first;
        }
        usleep(static_cast<useconds_t>(moment(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        while (std::fgets(line, sizeof line, lines) != nullptr) {
            unsigned k = 0;
            if (std::sscanf(line, "saving %u", &k) == 1) saving = k;
            if (std::sscanf(line, "saved %u", &k) == 1) saved = k;
        }
        std::fclose(lines);

        SCOPED_TRACE("kill " + std::to_string(kill) + " while saving game " + std::to_string(saving));
        FillGame(999);
        FinishSaveCommits();
        ASSERT_EQ(LoadGame(0), 1);
        const auto loaded = Snapshot();
        if (saving != saved && loaded == GameOfSeed(saving)) {
            ++newOutcomes;
            held = saving;
        } else {
            ASSERT_TRUE(loaded == GameOfSeed(saved));
            ++oldOutcomes;
            held = saved;
        }
        const auto names = SaveFolderNames(root_);
        EXPECT_EQ(names.size(), static_cast<size_t>(kSavePartCount));
    }
    std::printf("[ kill loop ] %d kills: %d left the last finished save, %d the save under way\n", kills,
                oldOutcomes, newOutcomes);
}

// Two copies of the game started at one moment over one player's folder, each to save a game of
// its own into slot 0 once it holds the folder, as a start does: after every round the slot holds
// one whole game, the one saved last (or the one before when neither saved), and nothing a save
// leaves beside the parts. Run by the no-locks run (tests/game/CMakeLists.txt), where the holder's
// record keeps the copies apart; RZQQV_COPY_ROUNDS sets the rounds (30 by default).
TEST_F(SaveSlots, TwoCopiesStartedAtOnceNeverMixOrLoseTheSlot) {
    if (!std::getenv("RZQQV_NO_LOCKS_UNDER")) GTEST_SKIP() << "for the run on a file system without locks";
    const char* env = std::getenv("RZQQV_COPY_ROUNDS");
    const int rounds = env != nullptr && std::atoi(env) > 0 ? std::atoi(env) : 30;
    uint32_t held = 1;
    FillGame(held);
    SetRandomSeed(held);
    ASSERT_EQ(SaveGame(0), 1);
    struct Outcome {
        char what;   // 's' saved, 'f' a save refused, 'n' the start refused
        uint32_t game;
        timespec done;
    };
    int refusedStarts = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int go[2], said[2];
        ASSERT_EQ(pipe(go) | pipe(said), 0);
        pid_t copies[2];
        for (int k = 0; k < 2; ++k) {
            copies[k] = fork();
            ASSERT_GE(copies[k], 0);
            if (copies[k] != 0) continue;
            close(go[1]);
            char byte = 0;
            while (read(go[0], &byte, 1) < 0 && errno == EINTR) {
            }
            Outcome outcome{'n', 1000 + 2 * static_cast<uint32_t>(round) + static_cast<uint32_t>(k), {}};
            {
                plat::LockFileInstance lock(root_);
                plat::Services services = plat::Get();
                services.instance = &lock;
                plat::Install(services);
                if (!lock.OtherInstanceRuns("x")) {
                    FinishSaveCommits();
                    FillGame(outcome.game);
                    SetRandomSeed(outcome.game);
                    outcome.what = SaveGame(0) == 1 ? 's' : 'f';
                    clock_gettime(CLOCK_MONOTONIC, &outcome.done);
                }
            }
            _exit(write(said[1], &outcome, sizeof outcome) == sizeof outcome ? 0 : 3);
        }
        close(go[0]);
        close(said[1]);
        close(go[1]);   // both start at once
        Outcome last{'n', held, {}};
        for (int k = 0; k < 2; ++k) {
            Outcome one{};
            ASSERT_EQ(read(said[0], &one, sizeof one), static_cast<ssize_t>(sizeof one));
            EXPECT_NE(one.what, 'f');
            refusedStarts += one.what == 'n';
            if (one.what == 's' && (last.what != 's' || one.done.tv_sec > last.done.tv_sec ||
                                    (one.done.tv_sec == last.done.tv_sec && one.done.tv_nsec > last.done.tv_nsec))) {
                last = one;
            }
        }
        close(said[0]);
        for (pid_t copy : copies) waitpid(copy, nullptr, 0);
        held = last.game;

        // The load refuses parts of two saves; the stamp tells which game the slot holds.
        FinishSaveCommits();
        ASSERT_EQ(LoadGame(0), 1);
        ASSERT_EQ(GetSavedRandomState(), held);
        EXPECT_EQ(SaveFolderNames(root_).size(), static_cast<size_t>(kSavePartCount));
    }
    // Started at one moment, the second copy nearly always finds the first saving.
    EXPECT_GT(refusedStarts, 0);
}

}  // namespace
