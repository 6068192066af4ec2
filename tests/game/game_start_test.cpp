// Start-up, the fatal exits, the custom glyphs, the title screen and the start of a game, run on
// the headless backend over the built sample data set.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "database/rules/database_files.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_entry.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "events/event_manager.h"
#include "framework/app.h"
#include "framework/archive.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/screen.h"
#include "game/game_flow.h"
#include "game/main_loop.h"
#include "game/new_game_setup.h"
#include "game/save_slots.h"
#include "game/start_up.h"
#include "game/title_menu.h"
#include "gamekit/base_window.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/program_entry.h"
#include "media/media_names.h"
#include "media/message_context.h"
#include "media/movie.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "platform/null/headless_run.h"
#include "season/sire_line_placement.h"
#include "tests/game/linked_install.h"
#include "tests/game/main_screen_driver.h"
#include "tests/game/program_reset.h"
#include "tests/game/quick_setup.h"
#include "tests/game/setup_driver.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_player.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using plat::null::NullPlatform;

using linked_install::LinkedInstall;

std::vector<std::string> LinesStartingWith(const NullPlatform& p, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : p.shared.log)
        if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    return out;
}

// The exit code of a run that must end the program.
template <typename Run>
int ExitCodeOf(Run run) {
    try {
        run();
    } catch (const plat::ExitRequested& e) {
        return e.code;
    }
    ADD_FAILURE() << "the run did not end the program";
    return -1;
}

Point ButtonCentre(int index) {
    const TitleButtonLook& look = GetTitleButtonLook(index);
    return Point{look.x + kTitleButtonWidth / 2, look.y + kTitleButtonHeight / 2};
}

// The scripted input of these runs is timed for the command phase; the week's race preview, which
// a new game has switched on, would take it first. Each weekly turn switches it off as it starts.
void NoRacePreview(const char* step) {
    if (std::string(step) == "RunWeeklyTurn") SetBigRacePreviewOn(0);
}

class GameStartTest : public testing::Test {
protected:
    void SetUp() override {
        if (!linked_install::IsBuilt()) GTEST_SKIP() << "the sample data set is not built";
        ForgetEarlierRun();
        windows_.onStep = NoRacePreview;
    }
    void TearDown() override { ForgetEarlierRun(); }

    // A fresh headless machine over the installation folder, with the main window as the
    // program's entry leaves it before the game starts.
    NullPlatform& Machine(const std::string& root) {
        NullPlatform& p = test_support::FreshPlatform(root);
        if (!InitApplication()) ADD_FAILURE() << "the application did not start";
        g_App.closeHandler = OnMainWindowClose;
        return p;
    }

    // The start over the installation ends with the failure code and one box naming the file as
    // damaged, before any table is taken.
    void ExpectStartEndsAsDamaged(const std::string& root, const std::string& name) {
        NullPlatform& p = Machine(root);
        EXPECT_EQ(ExitCodeOf([] { StartUp(); }), kExitFatal);
        EXPECT_EQ(LinesStartingWith(p, "box|"),
                  std::vector<std::string>{"box|Hoskavel 5 QV|" + test_support::U8(u8"ファイル ") + name +
                                           test_support::U8(u8" は壊れています。ゲームを終了します。")});
        EXPECT_FALSE(g_AbilityTable.IsAllocated());
    }

    // The program's own windows, with the flow's steps heard.
    test_support::TracedWindowDialogue windows_;
    ScopedDialogue useWindows_{windows_};
};

// ---- Fatal exits ------------------------------------------------------------------------------------

TEST_F(GameStartTest, NoRoomForTheWorkHeapShowsOneBoxAndEndsWithTheFatalCode) {
    NullPlatform& p = Machine(LinkedInstall());
    // A sub-heap asks for its 16-byte anchor on top of its size.
    p.memory.refuseBytes = kWorkHeapBytes + SubHeap::kHeaderSize;
    EXPECT_EQ(ExitCodeOf([] { RunGame(); }), kExitFatal);
    EXPECT_EQ(LinesStartingWith(p, "box|"),
              std::vector<std::string>{test_support::U8(u8"box|Hoskavel 5 QV|必要なメモリを確保できません。ゲームを終了します。")});
    EXPECT_EQ(LinesStartingWith(p, "memory|refused|").size(), 1u);
    // Nothing after the work heap was asked for, and what was taken before it was given back.
    EXPECT_EQ(g_SavedGlyphBlock.GetData(), nullptr);
    EXPECT_FALSE(g_AbilityTable.IsAllocated());
    EXPECT_FALSE(g_OwnerParamTable.IsAllocated());
}

TEST_F(GameStartTest, AMissingNameDictionaryShowsTheFileOpenBoxAndEndsWithTheFatalCode) {
    NullPlatform& p = Machine(LinkedInstall({"RZQDATA3.RZQ"}));
    EXPECT_EQ(ExitCodeOf([] { RunGame(); }), kExitFatal);
    EXPECT_EQ(LinesStartingWith(p, "box|"), std::vector<std::string>{test_support::U8(
                                                 u8"box|Hoskavel 5 QV|ファイル RZQDATA3.RZQ をオープンできません。ゲームを終了します。")});
    EXPECT_FALSE(g_AbilityTable.IsAllocated());
    EXPECT_FALSE(g_SireLineTreeGrid.IsAllocated());
}

TEST_F(GameStartTest, EachNeededFileMissingOrEmptyEndsTheStartWithABoxNamingIt) {
    // The glyph files and the working copies of the databases have their own way out (kept glyphs;
    // a glyph cache made again; the new-game loader's word and the title), which their own tests show.
    // The horse-code tables are read when the custom race mode opens, the winner picture's parts when
    // it shows (without them it is not shown), not at the start.
    const std::vector<std::string> fallbacks = {"RZQDATAG.RZQ", "RZQDATAH.RZQ", "RZQQV1.RZQ", "RZQQV2.RZQ",
                                                "RZQQV3.RZQ", "RZQDATAX.RZQ", "RZQDATAV.RZQ"};
    std::vector<std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(linked_install::kInstalled)) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() == ".RZQ" && std::find(fallbacks.begin(), fallbacks.end(), name) == fallbacks.end())
            files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 28u);
    for (const std::string& name : files) {
        for (bool empty : {false, true}) {
            SCOPED_TRACE(name + (empty ? " empty" : " missing"));
            ForgetEarlierRun();
            const std::string root = LinkedInstall({name});
            if (empty) std::ofstream(fs::path(root) / name, std::ios::binary);
            NullPlatform& p = Machine(root);
            EXPECT_EQ(ExitCodeOf([] { StartUp(); }), kExitFatal);
            // A file that is there but empty is damaged, not missing.
            const std::string box = "box|Hoskavel 5 QV|" + test_support::U8(u8"ファイル ") + name +
                                    test_support::U8(empty ? u8" は壊れています。" : u8" をオープンできません。") +
                                    test_support::U8(u8"ゲームを終了します。");
            EXPECT_EQ(LinesStartingWith(p, "box|"), std::vector<std::string>{box});
            EXPECT_FALSE(g_AbilityTable.IsAllocated());
        }
    }
}

TEST_F(GameStartTest, EachPictureFileWithADamagedHeadEndsTheStartWithABoxNamingIt) {
    // A pack's count, an archive's directory or its index that cannot be read would leave every
    // picture of the file undrawn, the buttons of the questions among them.
    std::vector<std::string> files;
    for (int i = 0; i < PackPictureCache::kPackCount; ++i) files.push_back(PackPictureCache::GetPackFileName(i));
    for (int i = 0; i < StripPictureCache::kArchiveCount; ++i) files.push_back(StripPictureCache::GetArchiveFileName(i));
    for (int i = 0; i < kKeyedArchiveCount; ++i) files.push_back(GetKeyedArchiveFileName(i));
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        ForgetEarlierRun();
        const std::string root = LinkedInstall({name});
        fs::copy_file(linked_install::kInstalled / name, fs::path(root) / name);
        {
            // The head, a pack's count and an archive's first directory entry, overwritten.
            std::fstream f(fs::path(root) / name, std::ios::binary | std::ios::in | std::ios::out);
            const std::string damage(284, '\xFF');
            f.write(damage.data(), static_cast<std::streamsize>(damage.size()));
        }
        ExpectStartEndsAsDamaged(root, name);
    }
}

// A keyed archive whose head and index read but whose body, index records or literal table are
// damaged: the start checks them without reading a picture, and names the file.
TEST_F(GameStartTest, AKeyedArchiveDamagedBeyondItsIndexEndsTheStartWithABoxNamingIt) {
    auto big32 = [](const std::string& b, size_t at) {
        return (uint32_t{static_cast<uint8_t>(b[at])} << 24) | (uint32_t{static_cast<uint8_t>(b[at + 1])} << 16) |
               (uint32_t{static_cast<uint8_t>(b[at + 2])} << 8) | uint32_t{static_cast<uint8_t>(b[at + 3])};
    };
    auto putBig32 = [](std::string& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>(v >> (24 - 8 * i));
    };
    auto little32 = [](const std::string& b, size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
        return v;
    };
    auto putLittle32 = [](std::string& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    };
    // Directory entry i: stored size, unpacked size, offset, from byte 272 on.
    auto entryAt = [](size_t i) { return size_t{272} + 12 * i; };
    // The file with entry 0 stored plain as `index`; every other entry's bytes move along.
    auto withPlainIndex = [&](const std::string& b, const std::string& index) {
        const uint32_t start = big32(b, entryAt(0) + 8), stored = big32(b, entryAt(0));
        std::string out = b.substr(0, start) + index + b.substr(start + stored);
        putBig32(out, entryAt(0), static_cast<uint32_t>(index.size()));
        putBig32(out, entryAt(0) + 4, static_cast<uint32_t>(index.size()));
        for (size_t i = 1; i < (start - 272) / 12; ++i)
            putBig32(out, entryAt(i) + 8, big32(b, entryAt(i) + 8) - stored + static_cast<uint32_t>(index.size()));
        return out;
    };
    // The first record of a picture of several strips that are not square: {key, width, height}
    // at 12 x r.
    auto tallPicture = [&](const std::string& index) {
        size_t r = 0;
        while (12 * (r + 2) <= index.size() &&
               (little32(index, 12 * r) != little32(index, 12 * (r + 1)) ||
                little32(index, 12 * r + 4) == little32(index, 12 * r + 8)))
            ++r;
        return 12 * r;
    };
    // The last record of a picture of several strips with a free key after it (the last picture,
    // or one whose next key lies further on): {key, width, height} at 12 x r.
    auto lastStripBeforeAFreeKey = [&](const std::string& index) {
        const size_t records = index.size() / 12;
        for (size_t r = 1; r < records; ++r) {
            const uint32_t key = little32(index, 12 * r);
            const bool last = r + 1 == records || little32(index, 12 * (r + 1)) > key + 1;
            if (little32(index, 12 * (r - 1)) == key && last) return 12 * r;
        }
        ADD_FAILURE() << "no picture of several strips before a free key";
        return size_t{0};
    };
    struct Case {
        const char* what;
        // The file's bytes and its index, read; a changed index is written back stored plain.
        std::function<void(std::string&, std::string&)> damage;
    };
    const Case cases[] = {
        {"cut right after the index",
         [&](std::string& b, std::string&) { b.resize(big32(b, entryAt(0) + 8) + big32(b, entryAt(0))); }},
        {"the first 64 bytes scrambled",
         [](std::string& b, std::string&) {
             for (size_t i = 0; i < 64; ++i) b[i] = static_cast<char>((i * 151 + 77) & 0xFF);
         }},
        {"a strip's offset on the next strip's bytes",
         [&](std::string& b, std::string&) { putBig32(b, entryAt(1) + 8, big32(b, entryAt(2) + 8)); }},
        {"a strip's offset inside the directory",
         [&](std::string& b, std::string&) { putBig32(b, entryAt(1) + 8, static_cast<uint32_t>(entryAt(1))); }},
        {"a strip's stored size one byte short",
         [&](std::string& b, std::string&) { putBig32(b, entryAt(1), big32(b, entryAt(1)) - 1); }},
        {"the last entry's stored size one byte short",
         [&](std::string& b, std::string&) {
             const size_t last = (big32(b, entryAt(0) + 8) - 272) / 12 - 1;
             putBig32(b, entryAt(last), big32(b, entryAt(last)) - 1);
         }},
        {"a strip's width and height swapped",
         [&](std::string&, std::string& index) {
             const size_t at = tallPicture(index);
             const uint32_t width = little32(index, at + 4);
             putLittle32(index, at + 4, little32(index, at + 8));
             putLittle32(index, at + 8, width);
         }},
        {"a strip's key changed",
         [&](std::string&, std::string& index) {
             const size_t at = tallPicture(index) + 12;
             putLittle32(index, at, little32(index, at) + 1000);
         }},
        // Keys still ascending and every strip whole: the index reads as sound, but a picture is
        // short of its height and a key stands where no screen asks for one.
        {"a picture's last strip given the free key after it",
         [&](std::string&, std::string& index) {
             const size_t at = lastStripBeforeAFreeKey(index);
             putLittle32(index, at, little32(index, at) + 1);
         }},
        {"the last picture given the free key after it",
         [&](std::string&, std::string& index) {
             const uint32_t key = little32(index, index.size() - 12);
             for (size_t r = index.size() / 12; r-- > 0 && little32(index, 12 * r) == key;)
                 putLittle32(index, 12 * r, key + 1);
         }},
        // The index uses none of the rarest literals, so it still reads; the pictures would not.
        {"one literal twice in the literal table", [](std::string& b, std::string&) { b[16 + 255] = b[16 + 254]; }},
    };
    for (const char* name : {"RZQDATA6.RZQ", "RZQDATAZ.RZQ"}) {
        std::string bytes, index;
        {
            std::ifstream in(linked_install::kInstalled / name, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            ASSERT_GT(bytes.size(), entryAt(3));
            Archive archive;
            test_support::FreshPlatform(linked_install::kInstalled.string());
            ASSERT_TRUE(archive.Open(name));
            index.resize(archive.GetEntrySize(0));
            ASSERT_EQ(archive.ReadEntry(0, index.data(), static_cast<uint32_t>(index.size())), index.size());
        }
        {
            // The index written back plain, unchanged, passes: the cases below fail for their damage.
            SCOPED_TRACE(std::string(name) + ": the index stored plain");
            ForgetEarlierRun();
            const std::string root = LinkedInstall({name});
            const std::string plain = withPlainIndex(bytes, index);
            std::ofstream(fs::path(root) / name, std::ios::binary).write(plain.data(), static_cast<std::streamsize>(plain.size()));
            test_support::FreshPlatform(root);
            KeyedPictureArchive archive;
            ASSERT_TRUE(archive.Open(name) && archive.ReadIndex());
            EXPECT_TRUE(archive.IsIndexWhole(kStripBufferBytes));
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.what);
            ForgetEarlierRun();
            const std::string root = LinkedInstall({name});
            std::string damaged = bytes, damagedIndex = index;
            c.damage(damaged, damagedIndex);
            if (damagedIndex != index) damaged = withPlainIndex(damaged, damagedIndex);
            std::ofstream(fs::path(root) / name, std::ios::binary).write(damaged.data(), static_cast<std::streamsize>(damaged.size()));
            ExpectStartEndsAsDamaged(root, name);
        }
    }
}

// ---- Custom glyphs ------------------------------------------------------------------------------------

TEST_F(GameStartTest, TheGlyphFileIsInstalledOnlyWhenItIsWhole) {
    std::vector<uint8_t> file(kCustomGlyphFileBytes);
    for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 7 + 3);
    auto glyphAt = [](uint16_t code, int height, size_t bytes) {
        g_CurrentFont.h = height;
        std::vector<uint8_t> out(bytes, 0xEE);
        if (height == 16)
            GetGlyphBitmap16(code, out.data());
        else
            GetCustomGlyph(code, out.data());
        return out;
    };
    struct Case {
        const char* what;
        long bytes;   // the file's length; -1: no file
        bool installed;
    } cases[] = {
        {"whole file", 2144, true},
        {"one byte short", 2143, false},
        {"no file", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from glyphs that differ from the file's.
        std::vector<uint8_t> other(128, 0x5A);
        for (uint16_t i = 0; i < kCustomGlyphCount; ++i) SetCustomGlyph16(kFirstCustomGlyph + i, other.data());
        for (uint16_t i = 0; i < kSizedGlyphCount; ++i) {
            SetCustomGlyph12(kFirstSizedGlyph + i, other.data());
            SetCustomGlyph24(kFirstSizedGlyph + i, other.data());
            SetCustomGlyph32(kFirstSizedGlyph + i, other.data());
        }
        std::string root = test_support::MakeTempDir("glyphs");
        if (c.bytes >= 0) {
            std::ofstream out(fs::path(root) / kCustomGlyphFile, std::ios::binary);
            out.write(reinterpret_cast<const char*>(file.data()), c.bytes);
        }
        test_support::FreshPlatform(root);
        ASSERT_TRUE(g_ScratchHeap.Init(kScratchHeapBytes));
        ASSERT_TRUE(g_SavedGlyphBlock.bAlloc(kSavedGlyphBytes));
        LoadCustomGlyphs();

        // The glyphs as they stood are kept, whatever the file.
        EXPECT_EQ(std::vector<uint8_t>(g_SavedGlyphBlock.GetPtr(0), g_SavedGlyphBlock.GetPtr(0) + 32),
                  std::vector<uint8_t>(other.begin(), other.begin() + 32));
        auto expect = [&](size_t offset, size_t bytes) {
            return c.installed ? std::vector<uint8_t>(file.begin() + offset, file.begin() + offset + bytes)
                               : std::vector<uint8_t>(other.begin(), other.begin() + bytes);
        };
        EXPECT_EQ(glyphAt(kFirstCustomGlyph, 16, 32), expect(0, 32));
        EXPECT_EQ(glyphAt(kFirstCustomGlyph + 38, 16, 32), expect(38 * 32, 32));
        EXPECT_EQ(glyphAt(kFirstSizedGlyph, 24, 72), expect(1248, 72));
        EXPECT_EQ(glyphAt(kFirstSizedGlyph, 32, 128), expect(1536, 128));
        EXPECT_EQ(glyphAt(kFirstSizedGlyph, 12, 24), expect(2048, 24));
        EXPECT_EQ(glyphAt(kFirstSizedGlyph + 3, 12, 24), expect(2048 + 3 * 24, 24));
        // The buffer went back to the scratch heap.
        EXPECT_NE(g_ScratchHeap.Alloc(kScratchHeapBytes - SubHeap::kHeaderSize), nullptr);
        g_ScratchHeap.Release();
        g_SavedGlyphBlock.Free();
    }
    g_CurrentFont.h = 16;
}

// ---- The whole program ----------------------------------------------------------------------------------

// A click at a time of the virtual clock, which moves only while the program waits. The button
// stays down a while, as a hand holds it, so the screen's poll sees it held.
void ClickAt(NullPlatform& p, Point at, uint64_t ms, bool right = false) { main_screen_driver::Click(p, at, ms, right); }

// The first main screen ends the game through its system menu; the clicks of `then` follow,
// counted from the end of the game.
main_screen_driver::EndGameAtMainScreen g_EndGame;
void EndTheFirstTurn(NullPlatform& p, test_support::TracedWindowDialogue& windows,
                     std::vector<std::pair<Point, uint64_t>> then) {
    g_EndGame = main_screen_driver::EndGameAtMainScreen{};
    g_EndGame.platform = &p;
    g_EndGame.then = std::move(then);
    windows.onStep = [](const char* step) {
        NoRacePreview(step);
        g_EndGame.OnStep(step);
    };
}

TEST_F(GameStartTest, TheProgramRunsFromTheOpeningMovieToTheClosingPicture) {
    NullPlatform& p = test_support::FreshPlatform(LinkedInstall());
    ClickAt(p, Point{400, 300}, 50);   // away with the opening movie
    ClickAt(p, ButtonCentre(kTitleNewGame), 2000);
    // The exit button, then away with the closing picture.
    EndTheFirstTurn(p, windows_, {{ButtonCentre(kTitleExit), 1000}, {Point{400, 300}, 3000}});
    EXPECT_EQ(ExitCodeOf([] { WinMain(); }), kExitOrderly);
    EXPECT_TRUE(g_EndGame.done);

    EXPECT_EQ(LinesStartingWith(p, "movie|open|").size(), 1u);
    EXPECT_EQ(LinesStartingWith(p, "box|"), std::vector<std::string>{});
    // The new game ran on the start data and the least-form setup, and the title came back.
    EXPECT_EQ(LinesStartingWith(p, "exit|"), std::vector<std::string>{"exit|0"});
    test_support::ExpectPresentedMatchesGolden("closing_picture");
    // The shutdown closed and gave back everything the start-up took.
    EXPECT_EQ(g_ShuttingDown, 1);
    for (int i = 0; i < kKeyedArchiveCount; ++i) EXPECT_FALSE(g_KeyedArchives[i].IsOpen()) << i;
    EXPECT_FALSE(g_AbilityTable.IsAllocated());
    EXPECT_EQ(g_WorkHeap.GetData(), nullptr);
    EXPECT_EQ(g_FacePictureBlock.GetData(), nullptr);
}

// The window stands before the program has loaded: a close at the first look at the input (while
// the window's fonts load) or during the opening movie ends the program as at the title.
TEST_F(GameStartTest, AClosedWindowDuringTheStartEndsTheProgramOrderly) {
    struct Case {
        const char* script;
        size_t movies;   // the opening movie had begun
    } cases[] = {{"wait 0\n", 0}, {"wait 50\n", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ForgetEarlierRun();
        NullPlatform& p = test_support::FreshPlatform(LinkedInstall());
        plat::null::HeadlessOptions options;
        options.scriptPath = test_support::MakeTempDir("close-at-start") + "/input.txt";
        std::ofstream(options.scriptPath) << c.script;
        EXPECT_EQ(plat::null::RunHeadless(p, options, &WinMain, kExitFatal), kExitOrderly);
        EXPECT_EQ(LinesStartingWith(p, "movie|open|").size(), c.movies);
        EXPECT_EQ(LinesStartingWith(p, "exit|"), std::vector<std::string>{"exit|0"});
        EXPECT_EQ(g_ShuttingDown, 1);
    }
}

// ---- The title screen -----------------------------------------------------------------------------------

class TitleTest : public GameStartTest {
protected:
    NullPlatform& StartedGame() {
        NullPlatform& p = Machine(LinkedInstall());
        StartUp();
        ShowBaseWindow();
        return p;
    }
};

TEST_F(TitleTest, StartUpOpensEveryModuleAndTheTitleLooksAsDrawn) {
    StartedGame();
    for (int i = 0; i < kKeyedArchiveCount; ++i) EXPECT_TRUE(g_KeyedArchives[i].IsOpen()) << GetKeyedArchiveFileName(i);
    EXPECT_EQ(g_WorkHeap.GetSize(), kWorkHeapBytes + SubHeap::kHeaderSize);
    EXPECT_EQ(g_PicturePoolBlock.IsInUse(), 1);
    EXPECT_EQ(g_PackPictureCache.GetPoolSize(), kPicturePoolBytes);
    EXPECT_EQ(g_FacePictureBlock.GetSize(), kFacePictureBytes);
    EXPECT_TRUE(g_RacehorseTable.IsAllocated());
    TitleMenu menu;
    menu.Show();
    test_support::ExpectPresentedMatchesGolden("title_screen");
}

TEST_F(TitleTest, AButtonLightsUpOnlyOverItsOwnPixels) {
    NullPlatform& p = StartedGame();
    TitleMenu menu;
    menu.Show();
    TitleButton& b = *menu.buttons[kTitleLoad];
    const TitleButtonLook& look = GetTitleButtonLook(kTitleLoad);
    struct Case {
        const char* what;
        Point at;
        int state;
    } cases[] = {
        {"middle", ButtonCentre(kTitleLoad), TitleButton::kHover},
        {"rounded corner", Point{look.x, look.y}, TitleButton::kNormal},
        {"inner edge", Point{look.x + kTitleButtonWidth - 1, look.y + kTitleButtonHeight / 2}, TitleButton::kHover},
        {"just outside", Point{look.x + kTitleButtonWidth, look.y + kTitleButtonHeight / 2}, TitleButton::kNormal},
    };
    for (const Case& c : cases) {
        p.input.SetCursor(c.at.x, c.at.y);
        InputEvent tick;
        tick.type = kEventTick;
        menu.OnTick(tick);
        EXPECT_EQ(b.state, c.state) << c.what;
        EXPECT_EQ(menu.buttons[kTitleNewGame]->state, TitleButton::kNormal) << c.what;
    }
}

TEST_F(TitleTest, OnlyALeftClickOnAnOpaquePixelChoosesAndItPlaysThePressFirst) {
    NullPlatform& p = StartedGame();
    const TitleButtonLook& look = GetTitleButtonLook(kTitleStallionEditor);
    ClickAt(p, ButtonCentre(kTitleNewGame), 100, true);   // right click
    plat::Event key{plat::EventKind::KeyDown};
    key.key = 0x0D;
    p.input.Push(key, 200);
    ClickAt(p, Point{look.x, look.y}, 300);   // the see-through corner
    ClickAt(p, Point{20, 20}, 400);           // the background
    ClickAt(p, ButtonCentre(kTitleStallionEditor), 1000);
    size_t before = p.shared.log.size();
    EXPECT_EQ(RunTitleMenu(), kTitleStallionEditor);
    std::vector<std::string> effects;
    for (size_t i = before; i < p.shared.log.size(); ++i)
        if (p.shared.log[i].compare(0, 9, "wave|play") == 0) effects.push_back(p.shared.log[i]);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_NE(effects[0].find(WaveFileName(kClickSound)), std::string::npos) << effects[0];
    // Pressed at 1000, chosen five frames later.
    EXPECT_GE(p.clock.NowMs(), 1000u + 5u * 16u);
    EXPECT_EQ(g_App.FindScreen(g_MainWindowId)->top, &g_MainWindow);   // the menu is gone again
}

TEST_F(TitleTest, TheClosingPictureWaitsTwentyPollsAtMostAndAClickEndsIt) {
    for (bool click : {false, true}) {
        SCOPED_TRACE(click ? "click" : "no click");
        ForgetEarlierRun();
        NullPlatform& p = StartedGame();
        ClickAt(p, Point{400, 300}, 50);   // the opening movie
        ClickAt(p, ButtonCentre(kTitleExit), 1000);
        if (click) ClickAt(p, Point{400, 300}, 1200);
        RunTitleLoop();
        uint64_t waited = p.clock.NowMs() - 1000;
        // Twenty polls of six frames each, about two seconds; a click cuts it short.
        if (click)
            EXPECT_LT(waited, 400u);
        else
            EXPECT_GE(waited, 1900u);
        EXPECT_LT(waited, 2300u);
        test_support::ExpectPresentedMatchesGolden("closing_picture");
    }
}

TEST_F(TitleTest, TheLoadButtonShowsTheSlotsAndContinuesASavedGame) {
    // The installation's save folder is left out, so the saves go into a folder of this test.
    const std::string root = LinkedInstall({"SAVEDATA"});
    fs::create_directories(fs::path(root) / "SAVEDATA");
    NullPlatform& p = Machine(root);
    StartUp();
    ShowBaseWindow();
    ASSERT_TRUE(LoadStartData(0));
    SetPlayerFunds(12345);
    ASSERT_EQ(SaveGame(1), 1);
    SetPlayerFunds(1);

    ClickAt(p, Point{400, 300}, 50);                 // the opening movie
    ClickAt(p, ButtonCentre(kTitleLoad), 1000);
    ClickAt(p, Point{400, 300}, 4000);               // the opening line
    ClickAt(p, Point{400, 228 + 12 + 24 * 2 + 10}, 7000);   // slot 2 of the menu
    ClickAt(p, Point{400, 300}, 11000);              // yes, load it
    ClickAt(p, Point{400, 300}, 15000);              // the closing line
    // The loaded week's main screen ends the game; then the exit button and the closing picture.
    EndTheFirstTurn(p, windows_, {{ButtonCentre(kTitleExit), 1000}, {Point{400, 300}, 2000}});
    bool looked = false;
    p.input.beforePoll = [&] {
        if (!looked && p.shared.now >= 6000) {
            looked = true;
            test_support::ExpectPresentedMatchesGolden("save_slot_menu");
        }
    };
    RunTitleLoop();
    p.input.beforePoll = nullptr;
    EXPECT_TRUE(looked);
    EXPECT_TRUE(g_EndGame.done);
    EXPECT_EQ(GetPlayerFunds(), 12345u);
}

TEST_F(TitleTest, ANewGameRunsTheSetupConversationOnTheStartData) {
    NullPlatform& p = StartedGame();
    ClickAt(p, Point{400, 300}, 50);
    ClickAt(p, ButtonCentre(kTitleNewGame), 1000);
    // The player answers the whole setup once the title's clicks are taken.
    quick_setup::QuickSetupOff realSetup;
    setup_driver::Profile profile;
    profile.female = 1;
    profile.homeRegion = 1;
    profile.month = 11;
    profile.day = 30;
    profile.address = 6;
    profile.face = 13;
    profile.ranch.town = 6;   // "伊達", 120000
    profile.ranch.layout = 3;
    profile.ranch.name = "ひばり";
    profile.ranch.suffix = 1;
    // The script answers the talks; the player clicks the setup's own screens.
    test_support::ScriptedDialogue script;
    script.withTrace = false;
    ScopedDialogue useScript(script);
    test_support::ScriptedPlayer player(p);
    setup_driver::ScriptCompleteSetup(script, player, profile);
    // A count left from an earlier game must not survive the session start.
    uint16_t stale = 0;
    while (!IsRaceCodeValid(stale)) ++stale;
    SetPlannedRunnerCount(stale, 7);
    EventManager::ownerTalkThisWeek = 1;
    // The first weekly turn clears the owners' weekly flags again: look at them as it starts.
    static int weeklyFlagAtTurn = -1;
    // The session start rebuilt the planned-runner counts from the horses' next races: compare
    // them as the first weekly turn starts, before the week's entries and plans move them on.
    static int countMismatches = -1;
    static uint32_t staleAtTurn = 0;
    static uint16_t staleCode = 0;
    staleCode = stale;
    // At the first main screen the player ends the game from the system menu and then leaves the
    // title and the closing picture.
    bool ended = false;
    script.onStep = [&](const char* step) {
        NoRacePreview(step);
        if (!ended && std::string(step) == "MainScreen") {
            ended = true;
            const uint64_t end = main_screen_driver::QueueSystemMenu(p, p.clock.NowMs() + 500);
            script.choices.push_back(main_screen_driver::kSystemMenuEndChoice);
            script.answers.push_back(true);    // end the game
            script.answers.push_back(false);   // without saving
            ClickAt(p, ButtonCentre(kTitleExit), end + 1000);
            ClickAt(p, Point{400, 300}, end + 1500);
        }
        if (std::string(step) != "RunWeeklyTurn" || weeklyFlagAtTurn >= 0) return;
        weeklyFlagAtTurn = GetOwnerWeeklyFlag(0);
        // A counter stands for a calendar slot, whatever the ages of the horses planned into it.
        std::map<uint16_t, uint32_t> planned;
        for (uint32_t horse = 0; horse < kRacehorseCount; ++horse) {
            uint16_t code = static_cast<uint16_t>(GetHorseNextRace(horse));
            if (!IsHorseRetiring(horse) && IsRaceCodeValid(code)) ++planned[StripCodeAge(code)];
        }
        countMismatches = 0;
        for (const auto& [code, count] : planned) countMismatches += GetPlannedRunnerCount(code) != count;
        staleAtTurn = GetPlannedRunnerCount(staleCode) == planned[StripCodeAge(staleCode)] ? 1 : 0;
    };
    RunTitleLoop();
    EXPECT_EQ(EventManager::ownerTalkThisWeek, 0);

    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(script.AllAnswered());
    // The whole conversation: the guide's opening, the profile, the silks, the secretary, the form
    // of address, the ranch; the first week's scene; then the end of the game at the first main
    // screen.
    EXPECT_EQ(script.Transcript(),
              "open special 0\n"
              "say 7000\n"
              "say 7001\n"
              "say 7002\n"
              "say 7010\n"
              "say 7011\n"
              "close\n"
              "open special 0\n"
              "ask 7004 → yes\n"
              "close\n"
              "open special 0\n"
              "prompt 7013\n"
              "enter full-width 9 → 青木\n"
              "ask 7014 → yes\n"
              "prompt 7016\n"
              "enter full-width 9 → 健一\n"
              "ask 7018 → yes\n"
              "prompt 7020\n"
              "enter reading 33 → アオキケンイチ\n"
              "ask 7021 → yes\n"
              "say 7023\n"
              "close\n"
              "open special 0\n"
              "ask 7024 → yes\n"
              "close\n"
              "open special 0\n"
              "prompt 7027\n"
              "menu -1,-1 男 女 → 1\n"
              "ask 7028 → yes\n"
              "prompt 7030\n"
              "menu -1,-1 関東 関西 → 1\n"
              "ask 7031 → yes\n"
              "prompt 7033\n"
              "menu -1,120 使用しない １つ使用する ２つ使用する → 0\n"
              "ask 7034 → yes\n"
              "say 7051\n"
              "ask 7053 → yes\n"
              "close\n"
              "say 7056\n"
              "open special 0\n"
              "ask 7107 → yes\n"
              "say 7108\n"
              "say 7109\n"
              "say 7110\n"
              "close\n"
              "open special 0\n"
              "say 7111\n"
              "close\n"
              "open special 0\n"
              "say 7112\n"
              "close\n"
              "open special 0\n"
              "say 7113\n"
              "say 7114\n"
              "close\n"
              "open special 0\n"
              "ask 7117 → yes\n"
              "close\n"
              "open special 0\n"
              "say 7057\n"
              "say 7058\n"
              "say 7059\n"
              "close\n"
              "open special 0\n"
              "ask 7060 → yes\n"
              "say 7062\n"
              "say 7063\n"
              "close\n"
              "open secretary 0\n"
              "prompt 7064\n"
              "menu -1,-1 青木さん 健一さん 青木社長 青木オーナー 青木の奥様 青木お嬢さん その他 → 6\n"
              "prompt 7067\n"
              "enter full-width-entry 17 → ボス\n"
              "ask 7066 → yes\n"
              "say 7128\n"
              "say 7129\n"
              "say 7130\n"
              "say 7131\n"
              "say 7132\n"
              "say 7133\n"
              "say 7134\n"
              "say 7135\n"
              "close\n"
              "ask 7098 → yes\n"
              "say 7099\n"
              "ask 7101 → yes\n"
              "open secretary 0\n"
              "say 7102\n"
              "say 7136\n"
              "enter full-width 13 → ひばり\n"
              "say 7103\n"
              "menu -1,-1 牧場 ファーム → 1\n"
              "ask 7104 → yes\n"
              "say 7105\n"
              "enter reading 9 → アオバ\n"
              "say 7106\n"
              "say 7137\n"
              "say 7138\n"
              "close\n"
              // The first week's scene: the neighbouring ranch, its look round declined.
              "open secretary 0\n"
              "say 7139\n"
              "say 7140\n"
              "close\n"
              "open ranch-person 17\n"
              "say 7141\n"
              "say 7142\n"
              "say 7143\n"
              "say 7144\n"
              "ask 7145 → no\n"
              "say 7151\n"
              "say 7152\n"
              "close\n"
              "menu 552,352 馬主データ 環境設定 セーブ ロード 終了 → 4\n"
              "open secretary 0\n"
              "ask 8042 → yes\n"
              "ask 8043 → no\n"
              "close\n");
    // The starting 200000 less the land, 120000.
    EXPECT_EQ(GetPlayerFunds(), 80000u);
    EXPECT_EQ(GetOwnerFace(kPlayerOwner), 538u + 13u);
    EXPECT_STREQ(GetOwnerFamilyName(kPlayerOwner), profile.familyName.c_str());
    EXPECT_STREQ(GetOwnerGivenName(kPlayerOwner), profile.givenName.c_str());
    EXPECT_STREQ(GetOwnerReading(kPlayerOwner), profile.reading.c_str());
    EXPECT_EQ(GetPlayerBirthMonth(), 11u);
    EXPECT_EQ(GetPlayerBirthDay(), 30u);
    EXPECT_EQ(IsOwnerFemale(kPlayerOwner), 1);
    EXPECT_EQ(GetOwnerAffiliation(kPlayerOwner), 1u);
    EXPECT_STREQ(GetPlayerRegisteredName(), profile.addressText.c_str());
    EXPECT_STREQ(GetOwnerFamilyName(kPartnerOwner), "");
    EXPECT_STREQ(GetRanchName(kRanchPlayer), "ひばり");
    EXPECT_EQ(GetRanchLayout(kRanchPlayer), 3u);
    EXPECT_EQ(GetRanchSuffix(kRanchPlayer), 2u);   // "ファーム"
    EXPECT_EQ(GetPlayerSecretary(), 0u);
    EXPECT_EQ(countMismatches, 0);
    EXPECT_EQ(staleAtTurn, 1u);
    EXPECT_EQ(weeklyFlagAtTurn, 1);
    EXPECT_EQ(LinesStartingWith(p, "box|"), std::vector<std::string>{});
}

TEST_F(TitleTest, CancellingTheSetupOnItsSheetBringsTheTitleBack) {
    NullPlatform& p = StartedGame();
    ClickAt(p, Point{400, 300}, 50);
    ClickAt(p, ButtonCentre(kTitleNewGame), 1000);
    quick_setup::QuickSetupOff realSetup;
    test_support::ScriptedPlayer player(p);
    setup_driver::Opening(player);
    setup_driver::ProfilePages(player, setup_driver::Profile{});
    player.No().Next().Click(setup_driver::SheetItem(kProfileItemCancel)).Yes();
    player.Then([](NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("title_screen"); });
    player.Click(ButtonCentre(kTitleExit));
    RunTitleLoop();
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(LinesStartingWith(p, "box|"), std::vector<std::string>{});
}

// The backdrop of the new game and the editors (keyed picture 16 of the title archive), drawn over
// the title with one of its strips unreadable: none of it is drawn and its rectangle is left in the
// ground, so nothing of the title's buttons shows under the setup's talk as if it could be clicked.
TEST_F(TitleTest, ABackdropWithAStripThatCannotBeReadLeavesNothingOfTheTitleUnderIt) {
    constexpr uint32_t kNewGameBackdropKey = 16;
    const std::string root = LinkedInstall({"RZQDATAZ.RZQ"});
    std::string bytes;
    {
        std::ifstream in(linked_install::kInstalled / "RZQDATAZ.RZQ", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        test_support::FreshPlatform(linked_install::kInstalled.string());
        KeyedPictureArchive archive;
        ASSERT_TRUE(archive.Open("RZQDATAZ.RZQ") && archive.ReadIndex());
        PictureRun run;
        ASSERT_TRUE(archive.MeasureKey(kNewGameBackdropKey, kStripBufferBytes, run));
        ASSERT_GT(run.strips, 4);
        // A strip in the middle, coded: its stream begins with a run of ones no number has. The
        // directory and the index stay whole, so the start takes the file.
        const int32_t entry = run.firstRecord + run.strips / 2 + 1;
        ASSERT_NE(archive.GetEntryStoredSize(entry), archive.GetEntrySize(entry));
        std::fill_n(bytes.begin() + archive.GetEntryOffset(entry), 16, '\xFF');
    }
    std::ofstream(fs::path(root) / "RZQDATAZ.RZQ", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    NullPlatform& p = Machine(root);
    StartUp();
    ShowBaseWindow();
    ClickAt(p, Point{400, 300}, 50);
    ClickAt(p, ButtonCentre(kTitleNewGame), 1000);
    quick_setup::QuickSetupOff realSetup;
    test_support::ScriptedPlayer player(p);
    player.Then([](NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("new_game_backdrop_unreadable"); });
    setup_driver::Opening(player);
    setup_driver::ProfilePages(player, setup_driver::Profile{});
    player.No().Next().Click(setup_driver::SheetItem(kProfileItemCancel)).Yes();
    player.Click(ButtonCentre(kTitleExit));
    testing::internal::CaptureStderr();
    RunTitleLoop();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(player.Remaining(), 0u);
    const std::string named = "RZQQV: picture 16 of RZQDATAZ.RZQ cannot be read; it is not drawn\n";
    EXPECT_NE(said.find(named), std::string::npos) << said;
    EXPECT_EQ(said.find(named), said.rfind(named)) << said;
}

TEST_F(TitleTest, AnEditedStallionIsPlacedInTheSireLineOnlyWhenItIsTheOnlyOne) {
    StartedGame();
    ASSERT_TRUE(LoadStartData(0));
    // Stallions whose sires stand in the tree, so that placing one shows as a new cell.
    std::vector<uint32_t> stallions;
    SireTreeCellPos at;
    for (uint32_t id = 0; id < kStallionNone && stallions.size() < 2; ++id)
        if (!IsStallionSlotFree(id) && !IsStallionRetired(id) &&
            FindSireTreeCell(GetRegistrySire(GetStallionRegistryId(id)), at))
            stallions.push_back(id);
    ASSERT_EQ(stallions.size(), 2u);
    // The cells holding the first stallion's name (a full sheet may give up another horse's cell
    // to make room, so only his own cells are counted).
    auto namedCells = [&] {
        const std::string name = GetRegistryName(GetStallionRegistryId(stallions[0]));
        int n = 0;
        for (uint32_t p = 0; p < kSireTreeCharts; ++p)
            for (uint32_t r = 0; r < kSireTreeRows; ++r)
                for (uint32_t c = 0; c < kSireTreeColumns; ++c) n += name == GetSireTreeCellName(p, r, c);
        return n;
    };
    for (int edited : {0, 1, 2}) {
        SCOPED_TRACE(edited);
        ASSERT_TRUE(LoadStartData(0));
        for (uint32_t id = 0; id < kStallionNone; ++id) SetStallionEdited(id, 0);
        for (int i = 0; i < edited; ++i) SetStallionEdited(stallions[i], 1);
        const int before = namedCells();
        EXPECT_EQ(SetUpNewGame(), 1);
        EXPECT_EQ(namedCells(), before + (edited == 1 ? 1 : 0));
    }
}

TEST_F(TitleTest, StartDataThatCannotBeLoadedBringsTheTitleBackWithoutAGame) {
    NullPlatform& p = Machine(LinkedInstall({"RZQQV1.RZQ"}));
    StartUp();
    ShowBaseWindow();
    SetPlayerFunds(12345);
    SetOwnerFamilyName(kPlayerOwner, "前田");
    ClickAt(p, Point{400, 300}, 100);   // the reader's word to the player
    EXPECT_EQ(StartNewGame(), 0);
    // No setup ran on the old tables.
    EXPECT_EQ(GetPlayerFunds(), 12345u);
    EXPECT_STREQ(GetOwnerFamilyName(kPlayerOwner), "前田");
}

}  // namespace
