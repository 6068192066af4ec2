// The race view's data files: every entry drawn (on a few threads, each entry on its own, so the
// bytes never depend on the order), coded and written.
#include "tools/race_view_files.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <thread>

#include "race/corner_path.h"
#include "race/course_scenery.h"
#include "race/runner_sprites.h"
#include "race/winner_picture.h"
#include "tools/archive_writer.h"
#include "tools/course_geometry_writer.h"
#include "tools/course_scenery_pictures.h"
#include "tools/paddock_pictures.h"
#include "tools/picture_writer.h"
#include "tools/runner_sprite_pictures.h"
#include "tools/whole_file.h"
#include "tools/winner_pictures.h"

namespace tools {

namespace {

namespace fs = std::filesystem;

// Runs make(i) for i < count on up to four threads.
void ForEachEntry(size_t count, const std::function<void(size_t)>& make) {
    // The shared counter hands each index to exactly one thread, so make may write to element i
    // without a lock as long as it touches no other element.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) make(i);
    };
    // hardware_concurrency may return 0 when the number is unknown; the clamp turns that into one
    // thread.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    // The calling thread works too, which is why the pool starts one thread fewer. With a single
    // thread the entries are simply made in order.
    work();
    // The workers use next, count and make by reference, so all of them must end before this
    // function returns.
    for (std::thread& t : pool) t.join();
}

// The row of an entry's picture, where the coder looks for copies first.
size_t RowBytesOf(int32_t entry) {
    // The result only steers the coder and is not stored in the file.
    if (entry >= 0 && entry <= 49) return kSheetFrameWidth;
    if (entry == 196 || entry == 197) return kGateWidth;
    if (entry >= 198 && entry <= 247) return 2 * 200;
    if (entry >= 248 && entry <= 262) return kBandWidth;
    if (entry >= 263 && entry <= 286) return 2 * kPathWidth;
    if (entry >= 287 && entry <= 294) return kPathWidth;
    if (entry >= 295 && entry <= 301) return kStandBandWidth;
    if (entry == 302) return 2 * kInsetEdgeLong;
    if (entry >= 303 && entry <= 373) return 2 * kCornerBaseWidth;
    if (entry >= 374 && entry <= 388) return 2 * kCornerSkyWidth;
    // This range lies inside 389-426 and must be tested first, or its entries would get the row of
    // 368.
    if (entry >= 417 && entry <= 422) return kCornerBandWidth;
    if (entry >= 389 && entry <= 426) return 368;
    if (entry >= 427 && entry <= 433) return kPoleWidth;
    if (entry >= 434 && entry <= 498) return kGoalPostWidth;
    if (entry >= 499 && entry <= 562) return kCourseMapWidth;
    if (entry >= 563 && entry <= 567) return 2 * kPortraitWidth;
    if (entry == kPaddockSceneEntry) return 2 * kPaddockBackgroundWidth;
    if (entry >= kPaddockWalkEntry && entry < kPaddockFigureEntry) return kSheetFrameWidth;
    // The first two figures are small, and those from the third up to the order sheet are large.
    if (entry >= kPaddockFigureEntry && entry < kPaddockFigureEntry + 2) return kSmallFigureWidth;
    if (entry >= kPaddockFigureEntry + 2 && entry < kPaddockOrderSheetEntry) return kLargeFigureWidth;
    // Any entry outside the ranges above gets this row.
    return 256;
}

// Writes the high byte first: 272 becomes 00 00 01 10. The four bytes must already exist in out.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v >> 24);
    out[at + 1] = static_cast<uint8_t>(v >> 16);
    out[at + 2] = static_cast<uint8_t>(v >> 8);
    out[at + 3] = static_cast<uint8_t>(v);
}

}  // namespace

// Paints the entries of both archives in memory without coding them. The only failure reported is
// that of loading the course sources, and it leaves both lists as they were.
bool BuildRaceViewEntries(const std::string& sourceFolder, std::vector<std::vector<uint8_t>>& sceneryEntries,
                          std::vector<std::vector<uint8_t>>& extraEntries, std::string& error) {
    CourseSources sources;
    if (!LoadCourseSources(sourceFolder, sources, error)) return false;
    // Both lists get their full size before the threads start, so no element moves while another
    // thread fills its own.
    sceneryEntries.assign(kSceneryArchiveEntries, {});
    extraEntries.assign(kExtraSceneryEntries, {});
    // Both archives share one run of indices, scenery first and extra after it, so the threads
    // stay busy across the border between them.
    ForEachEntry(kSceneryArchiveEntries + kExtraSceneryEntries, [&](size_t i) {
        if (i >= kSceneryArchiveEntries) {
            const int32_t e = static_cast<int32_t>(i - kSceneryArchiveEntries);
            extraEntries[static_cast<size_t>(e)] = PaintExtraSceneryEntry(e, sources);
            return;
        }
        const int32_t e = static_cast<int32_t>(i);
        // The order of the tests decides: what is neither scenery nor paddock is painted as a
        // runner sprite.
        sceneryEntries[i] = IsSceneryEntry(e)   ? PaintSceneryEntry(e, sources)
                            : IsPaddockEntry(e) ? PaintPaddockEntry(e)
                                                : PaintRunnerSpriteEntry(e);
    });
    return true;
}

// Layout: 16 bytes left zero, the literal table from byte 16, the directory from 272 with 12 bytes
// per entry, then the data. A directory record holds the stored size, the full size and the offset
// from the start of the file. rowBytes needs one element for each entry.
std::vector<uint8_t> BuildPackedFileFast(const std::vector<std::vector<uint8_t>>& entries,
                                         const std::vector<size_t>& rowBytes) {
    // The counts cover the uncoded bytes of all entries, because the file carries a single table.
    // It must therefore be complete before any entry is coded.
    std::array<uint64_t, 256> counts{};
    for (const auto& e : entries)
        for (uint8_t b : e) ++counts[b];
    const archive_tool::LiteralTable table = archive_tool::BuildLiteralTable(counts);
    std::vector<std::vector<uint8_t>> coded(entries.size());
    ForEachEntry(entries.size(), [&](size_t i) {
        // An empty entry is not coded, and a row below 4 bytes is raised to 4.
        if (!entries[i].empty())
            coded[i] = picture_tool::EncodePixelsLz(entries[i].data(), entries[i].size(), std::max<size_t>(rowBytes[i], 4), table);
    });
    // Even a file without entries keeps one directory record.
    const size_t dirEntries = std::max<size_t>(entries.size(), 1);
    std::vector<uint8_t> out(272 + 12 * dirEntries, 0);
    std::copy(table.begin(), table.end(), out.begin() + 16);
    for (size_t i = 0; i < entries.size(); ++i) {
        // Equal sizes mean "plain" to the reader: an entry that coding does not shrink stays plain.
        const bool plain = entries[i].empty() || coded[i].size() >= entries[i].size();
        const std::vector<uint8_t>& stored = plain ? entries[i] : coded[i];
        Put32(out, 272 + 12 * i, static_cast<uint32_t>(stored.size()));
        Put32(out, 272 + 12 * i + 4, static_cast<uint32_t>(entries[i].size()));
        // The offset is the file's size before the data is appended, so this must come ahead of
        // the insert. With two entries the data starts at 272 + 24 = 296; if the first takes 100
        // bytes, the second starts at 396.
        Put32(out, 272 + 12 * i + 8, static_cast<uint32_t>(out.size()));
        out.insert(out.end(), stored.begin(), stored.end());
    }
    // The lone record then has two zero sizes and points to 284, the end of the file.
    if (entries.empty()) Put32(out, 272 + 8, 272 + 12);
    return out;
}

// Loads the course sources itself, so it can also run without WriteRaceViewFiles.
bool WriteWinnerPictureFile(const std::string& sourceFolder, const std::string& outFolder, std::string& error) {
    CourseSources sources;
    if (!LoadCourseSources(sourceFolder, sources, error)) return false;
    std::vector<std::vector<uint8_t>> winner(kWinnerPictureEntries);
    std::vector<size_t> winnerRows(winner.size());
    // Each call fills the picture and its row length at the same index, which keeps the two lists
    // in step for the packer.
    ForEachEntry(winner.size(), [&](size_t i) {
        winner[i] = PaintWinnerPictureEntry(static_cast<int32_t>(i), sources);
        winnerRows[i] = WinnerPictureRowBytes(static_cast<int32_t>(i));
    });
    const std::vector<uint8_t> bytes = BuildPackedFileFast(winner, winnerRows);
    const std::string path = (fs::path(outFolder) / kWinnerPictureArchive).string();
    if (!WriteWholeFile(path, bytes.data(), bytes.size())) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Writes the two scenery archives, then the winner pictures, then the course geometry, and stops
// at the first failure. Files written before that stay on disk.
bool WriteRaceViewFiles(const std::string& sourceFolder, const std::string& outFolder, std::string& error) {
    std::vector<std::vector<uint8_t>> scenery, extra;
    // Everything is painted before the first write, so a failure to load the sources here leaves
    // the output folder untouched.
    if (!BuildRaceViewEntries(sourceFolder, scenery, extra, error)) return false;
    std::vector<size_t> rows(scenery.size()), extraRows(extra.size());
    for (size_t i = 0; i < scenery.size(); ++i) rows[i] = RowBytesOf(static_cast<int32_t>(i));
    // Extra entries are numbered from 0 in their own archive, so RowBytesOf does not apply to
    // them.
    for (size_t i = 0; i < extra.size(); ++i) extraRows[i] = i < 2 ? kCourseMapWidth : i == 2 ? kGoalPostWidth : 664;
    const fs::path out(outFolder);
    // The braced list is built completely before the loop body runs, so both archives are packed
    // before either is written.
    for (auto [name, bytes] : {std::pair{kSceneryArchive, BuildPackedFileFast(scenery, rows)},
                               std::pair{kExtraSceneryArchive, BuildPackedFileFast(extra, extraRows)}}) {
        const std::string path = (out / name).string();
        if (!WriteWholeFile(path, bytes.data(), bytes.size())) {
            error = "cannot write " + path;
            return false;
        }
    }
    // The winner picture's parts and the race pictures.
    if (!WriteWinnerPictureFile(sourceFolder, outFolder, error)) return false;
    // The geometry comes last, and its result is the result of the whole step.
    return WriteCourseGeometry(sourceFolder, outFolder, error);
}

}  // namespace tools
