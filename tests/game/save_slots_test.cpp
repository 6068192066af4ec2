// The save slots: file names and sizes, where the blocks lie in the parts, a byte-exact round trip
// with the random sequence continuing from the stamp, saves that fail without touching the old
// slot, loads that refuse a damaged slot without touching the running game, and the older layout.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "database/chronicle.h"
#include "database/game_state.h"
#include "database/owner.h"
#include "database/save_block.h"
#include "database/static_objects.h"
#include "database/table_module.h"
#include "framework/numbers.h"
#include "game/save_slots.h"
#include "platform/platform.h"
#include "tests/support/game_tables.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

using test_support::ReadFileBytes;
using test_support::WriteFileBytes;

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

// Every byte a save carries: the table blocks, the chronicle and the race, result and face blocks.
std::vector<std::pair<uint8_t*, uint32_t>> SavedBlocks() {
    std::vector<std::pair<uint8_t*, uint32_t>> blocks;
    uint32_t count = 0;
    const TableModuleInfo* list = GetTableModuleList(&count);
    for (uint32_t i = 0; i < count; ++i) {
        if (list[i].module) blocks.emplace_back(list[i].module->Data(), list[i].module->BlockBytes());
    }
    blocks.emplace_back(GetGameStateBlock(), kGameStateBytes);
    blocks.emplace_back(g_RaceEntryMem.GetData(), kRaceEntryBytes);
    blocks.emplace_back(g_RaceRightMem.GetData(), kRaceRightBytes);
    blocks.emplace_back(g_JapanRecordDataMem.GetData(), kJapanRecordDataBytes);
    blocks.emplace_back(g_ResultMem.GetData(), kResultBytes);
    blocks.emplace_back(g_FacePictureBlock.GetData(), 17 * 115200);
    return blocks;
}

std::vector<uint8_t> ChronicleBytes() {
    std::vector<uint8_t> bytes(kChronicleBytes);
    StoreChronicle(bytes.data());
    return bytes;
}

std::vector<std::vector<uint8_t>> Snapshot() {
    std::vector<std::vector<uint8_t>> s;
    for (const auto& [data, bytes] : SavedBlocks()) s.emplace_back(data, data + bytes);
    s.push_back(ChronicleBytes());
    return s;
}

// Fills everything a save carries with bytes of the seed (a save looks at none of them).
void FillGame(uint32_t seed) {
    uint32_t state = seed;
    for (const auto& [data, bytes] : SavedBlocks()) {
        for (uint32_t i = 0; i < bytes; ++i) {
            state = state * 1103515245u + 12345u;
            data[i] = static_cast<uint8_t>(state >> 24);
        }
    }
    std::vector<uint8_t> chronicle(kChronicleBytes);
    for (uint8_t& b : chronicle) {
        state = state * 1103515245u + 12345u;
        b = static_cast<uint8_t>(state >> 24);
    }
    LoadChronicle(chronicle.data());
    // The description shows the player's name, which stays an ordinary text.
    SetOwnerFamilyName(56, "試験");
    SetOwnerGivenName(56, "太郎");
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
        test_support::StartMainWindow(root_);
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
    EXPECT_EQ(IsSlotComplete(1), 1);
    EXPECT_EQ(IsSlotComplete(0), 0);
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

}  // namespace
