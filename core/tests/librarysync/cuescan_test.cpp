/*
 * Runs the CUE step over small fixture folders and checks how a listing of audio files is
 * rewritten in place by the sheets beside them. Most tests write a folder, turn it into a listing,
 * hand files and sheets to apply_cue_sheets and compare the path texts that come out. Entries that
 * are not divided keep their order at the front, and the tracks of divided files follow after
 * them. Where a test needs a throwing parser or a small entry limit, it calls
 * apply_cue_sheets_with with altered parts instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "librarysync/cuescan_seam.hpp"
#include "librarysync/fixture_folder.hpp"
#include "zuno/core/librarysync/cuescan.hpp"
#include "zuno/core/mediascan/stored_file_fields.hpp"
#include "zuno/domain/contained.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::librarysync {
namespace {

namespace fs = std::filesystem;
using fixtures::FixtureFolder;

// Lists a fixture folder the way a library listing does: audio entries and sheet files apart,
// in path order so that the expected lists are stable.
struct Listing {
    std::vector<ScannedFile> files;
    std::vector<CueSheetRef> sheets;
};

// Reads sizes and times from disk, so a test must write its files and set their times before
// calling this. Folders are dropped, while the extension test is case-sensitive and comes first,
// so whatever ends in ".cue" counts as a sheet.
Listing list(const fs::path& root) {
    std::vector<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        paths.push_back(entry.path());
    }
    // Directory iteration has no specified order; without the sort the expected lists would depend
    // on the file system.
    std::sort(paths.begin(), paths.end());
    Listing listing;
    for (const auto& path : paths) {
        if (path.extension() == ".cue") {
            listing.sheets.push_back({path, mediascan::mtime_ms_from(fs::last_write_time(path))});
        } else if (fs::is_regular_file(path)) {
            listing.files.push_back(
                scanned_file_for(path, fs::file_size(path), fs::last_write_time(path)));
        }
    }
    return listing;
}

// Track i starts at minute i, so three tracks start at 0, 60,000 and 120,000 ms. The "0" before
// the minute is literal, which keeps it two digits only for up to ten tracks. Texts for several
// audio files can be joined into one sheet.
std::string cue_file(const std::string& name, int tracks, int first_number = 1) {
    std::string text = "FILE \"" + name + "\" WAVE\n";
    for (int i = 0; i < tracks; ++i) {
        text += "  TRACK " + std::to_string(first_number + i) + " AUDIO\n";
        text += "    TITLE \"" + name + " #" + std::to_string(first_number + i) + "\"\n";
        text += "    INDEX 01 0" + std::to_string(i) + ":00:00\n";
    }
    return text;
}

const std::string kAudio(4'096, 'a');  // the CUE step never opens audio files

std::vector<std::string> path_texts(const std::vector<ScannedFile>& files) {
    std::vector<std::string> out;
    for (const auto& f : files) {
        out.push_back(f.path_text);
    }
    return out;
}

// Builds the path text expected for one track: the audio path, the byte 0x1F, then "cue=" and the
// number without padding. The literal is split because "c" is a hex digit and would otherwise be
// taken into the \x escape.
std::string track_path(const fs::path& audio, int number) {
    return audio.string() +
           "\x1F"
           "cue=" +
           std::to_string(number);
}

// Covers the whole result for one sheet that divides two files: order, sizes, times, slice bounds
// and the shared album record.
TEST(CueScan, TwoDiscImageIsSplitByItsSheet) {
    FixtureFolder dir;
    const auto other = dir.write("Album/bonus.mp3", kAudio);
    const auto cd1 = dir.write("Album/CD1.flac", kAudio);
    const auto cd2 = dir.write("Album/CD2.flac", std::string(9'000, 'b'));
    // Both FILE entries number their tracks from 1, so a track number is unique only within its
    // audio file.
    const auto sheet = dir.write("Album/Album.cue",
                                 "REM GENRE Jazz\nREM DATE 2001\n"
                                 "PERFORMER \"Quartet\"\nTITLE \"Both Sides\"\n" +
                                     cue_file("CD1.flac", 2) + cue_file("CD2.flac", 3, 1));
    // The sheet's time is put between the two audio times, so CD1's tracks must take the sheet's
    // 5,000,000 and CD2's keep their own 9,000,000,000. A track carries the later of the two, so
    // that editing either file shows as a change.
    FixtureFolder::set_mtime_ms(cd1, 1'000'000);
    FixtureFolder::set_mtime_ms(cd2, 9'000'000'000);
    FixtureFolder::set_mtime_ms(sheet, 5'000'000);
    Listing listing = list(dir.root());
    ASSERT_EQ(listing.files.size(), 3u);

    zuno::testing::ScopedRecordingSink sink;
    apply_cue_sheets(listing.files, listing.sheets);

    // The sorted listing was CD1, CD2, bonus, since upper case sorts before lower case. The bonus
    // file now comes first because it keeps its entry while the two divided ones leave and their
    // tracks are appended.
    EXPECT_EQ(
        path_texts(listing.files),
        (std::vector<std::string>{other.string(), track_path(cd1, 1), track_path(cd1, 2),
                                  track_path(cd2, 1), track_path(cd2, 2), track_path(cd2, 3)}));
    const auto& files = listing.files;
    EXPECT_FALSE(files[0].cue.has_value()) << "an ordinary entry keeps no CUE part";
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(files[i].path, cd1);
        EXPECT_EQ(files[i].size_bytes, 4'096);
        EXPECT_EQ(files[i].mtime_ms, 5'000'000) << "the sheet is newer than the audio file";
        EXPECT_EQ(files[i].cue->track_total, 2u);
    }
    for (std::size_t i = 3; i < 6; ++i) {
        EXPECT_EQ(files[i].path, cd2);
        EXPECT_EQ(files[i].size_bytes, 9'000);
        EXPECT_EQ(files[i].mtime_ms, 9'000'000'000) << "the audio file is newer than the sheet";
        EXPECT_EQ(files[i].cue->track_total, 3u);
    }
    const CueTrackInfo& first = *files[1].cue;
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(first.start_ms, 0u);
    // A track ends where the next one in the same FILE entry begins: INDEX 01 01:00:00 is 60,000
    // ms.
    EXPECT_EQ(first.end_ms, 60'000u);
    EXPECT_EQ(first.title, "CD1.flac #1");
    EXPECT_EQ(files[2].cue->end_ms, std::nullopt) << "the last slice plays to the end";
    EXPECT_EQ(files[5].cue->start_ms, 120'000u);

    // The members are album title, performer, date and genre, which is not the order of the lines
    // in the sheet.
    const CueAlbumInfo expected_album{"Both Sides", "Quartet", "2001", "Jazz"};
    EXPECT_EQ(*first.album, expected_album);
    // This compares the pointers, not the contents: tracks of one file point at the same record.
    // The next check shows that CD2's tracks point at another one, although the one after it finds
    // equal values there.
    EXPECT_EQ(files[1].cue->album, files[2].cue->album) << "one record per divided file";
    EXPECT_NE(files[1].cue->album, files[3].cue->album) << "the second file gets its own";
    EXPECT_EQ(*files[3].cue->album, expected_album);
    EXPECT_TRUE(sink->records().empty()) << "the CUE step logs nothing of its own";
}

// Checks how a FILE name finds its audio entry. The name is compared without regard to case first;
// a match on the stem alone counts only when the sheet has a single FILE entry and a single audio
// file has that stem.
TEST(CueScan, MatchingTheAudioFile) {
    const struct {
        const char* reason;
        std::vector<std::string> audio;  // files beside the sheet
        std::string sheet;               // Album.cue
        // Names from the audio list that must be split in two; empty when the listing must stay as
        // it was.
        std::vector<std::string> divided;
    } cases[] = {
        {"name matched regardless of case",
         {"album.flac"},
         cue_file("ALBUM.FLAC", 2),
         {"album.flac"}},
        {"full lower-case mapping of non-ASCII names",
         {"\u00C9t\u00E9.flac"},
         cue_file("\u00E9T\u00C9.FLAC", 2),
         {"\u00C9t\u00E9.flac"}},
        {"stem fall-back with one candidate",
         {"Album.flac"},
         cue_file("Album.wav", 2),
         {"Album.flac"}},
        {"stem fall-back refused with two candidates",
         {"Album.flac", "Album.mp3"},
         cue_file("Album.wav", 2),
         {}},
        {"no stem fall-back for a sheet with two FILE entries",
         {"Album.flac"},
         cue_file("Album.wav", 2) + cue_file("Other.wav", 2),
         {}},
        {"a file without tracks still counts as a FILE entry",
         {"Album.flac"},
         cue_file("Album.wav", 2) + "FILE \"empty.wav\" WAVE\n",
         {}},
        {"one usable track does not divide", {"Album.flac"}, cue_file("Album.flac", 1), {}},
        {"a missing file changes nothing",
         {"Other.flac", "Album.flac.bak"},
         cue_file("Missing.flac", 2) + cue_file("More.flac", 2),
         {}},
    };
    for (const auto& c : cases) {
        FixtureFolder dir;
        for (const auto& name : c.audio) {
            dir.write("music/" + name, kAudio);
        }
        dir.write("music/Album.cue", c.sheet);
        Listing listing = list(dir.root());
        // Taken before the call, because apply_cue_sheets changes the list in place.
        const std::vector<std::string> before = path_texts(listing.files);

        zuno::testing::ScopedRecordingSink sink;
        apply_cue_sheets(listing.files, listing.sheets);

        // Rebuilds the expected list by the step's own order: first the entries left whole, in
        // listing order, then the tracks of the divided files.
        std::vector<std::string> expected;
        for (const auto& text : before) {
            const bool split = std::any_of(c.divided.begin(), c.divided.end(), [&](auto& name) {
                return text == (dir.root() / "music" / name).string();
            });
            if (!split) {
                expected.push_back(text);
            }
        }
        // Two tracks are enough here because each sheet that divides a file in this table lists
        // exactly two for it.
        for (const auto& name : c.divided) {
            expected.push_back(track_path(dir.root() / "music" / name, 1));
            expected.push_back(track_path(dir.root() / "music" / name, 2));
        }
        EXPECT_EQ(path_texts(listing.files), expected) << c.reason;
        EXPECT_TRUE(sink->records().empty()) << c.reason;
    }
}

// The name alone would match, so only the differing folder can keep x.flac whole.
TEST(CueScan, SheetsNeverReachIntoAnotherFolder) {
    FixtureFolder dir;
    dir.write("a/x.flac", kAudio);
    dir.write("b/x.cue", cue_file("x.flac", 2));  // same name, other folder
    Listing listing = list(dir.root());
    const auto before = path_texts(listing.files);
    apply_cue_sheets(listing.files, listing.sheets);
    EXPECT_EQ(path_texts(listing.files), before);
}

// When two sheets claim the same audio file, the one with the lower path divides it, and the
// loser's claim is dropped for that file only.
TEST(CueScan, FirstSheetInPathOrderWins) {
    FixtureFolder dir;
    const auto x = dir.write("m/x.flac", kAudio);
    const auto y = dir.write("m/y.flac", kAudio);
    dir.write("m/A.cue", cue_file("x.flac", 2));
    dir.write("m/B.cue", cue_file("x.flac", 3) + cue_file("y.flac", 2));
    Listing listing = list(dir.root());
    // The reversed order shows that the step orders the sheets itself. If it took them as given,
    // B.cue would win and x.flac would have three tracks.
    std::reverse(listing.sheets.begin(), listing.sheets.end());  // B.cue handed in first

    apply_cue_sheets(listing.files, listing.sheets);
    EXPECT_EQ(path_texts(listing.files),
              (std::vector<std::string>{track_path(x, 1), track_path(x, 2), track_path(y, 1),
                                        track_path(y, 2)}))
        << "A.cue divides x.flac in two; B.cue's other entry still counts";
}

// Each case puts something different at m/x.cue beside the same audio file; a skipped sheet leaves
// the single entry whole.
TEST(CueScan, SheetFilesThatAreSkipped) {
    const std::string good = cue_file("x.flac", 2);
    // The padding goes into a REM line at the end, so the sheet grows to exactly kMaxCueSheetBytes
    // and its two tracks stay usable.
    std::string at_limit = good + "REM COMMENT ";
    at_limit += std::string(kMaxCueSheetBytes - at_limit.size(), 'p');
    const struct {
        const char* reason;
        bool divided;
        // The lambdas capture nothing, so that they convert to a plain function pointer; the good
        // text and the full-size text come in as arguments.
        void (*make)(const FixtureFolder&, const std::string&, const std::string&);
    } cases[] = {
        {"a sheet of exactly 1,048,576 bytes is read", true,
         [](const FixtureFolder& d, const std::string&, const std::string& limit) {
             d.write("m/x.cue", limit);
         }},
        {"a sheet of 1,048,577 bytes is skipped", false,
         [](const FixtureFolder& d, const std::string&, const std::string& limit) {
             d.write("m/x.cue", limit + "p");
         }},
        {"a symbolic link to a good sheet is skipped", false,
         [](const FixtureFolder& d, const std::string& g, const std::string&) {
             const auto target = d.write("elsewhere/real.txt", g);
             // The target holds a sheet that would divide x.flac, so the link itself is the only
             // reason for skipping it.
             fs::create_symlink(target, d.root() / "m/x.cue");
         }},
        {"a folder named like a sheet is skipped", false,
         [](const FixtureFolder& d, const std::string&, const std::string&) {
             fs::create_directories(d.root() / "m/x.cue");
         }},
    };
    for (const auto& c : cases) {
        FixtureFolder dir;
        dir.write("m/x.flac", kAudio);
        c.make(dir, good, at_limit);
        // The entries are made by hand, so the step is handed m/x.cue whatever kind of thing
        // stands at that path.
        std::vector<ScannedFile> files = {scanned_file_for(dir.root() / "m/x.flac", 4'096, {})};
        const std::vector<CueSheetRef> sheets = {{dir.root() / "m/x.cue", 0}};
        apply_cue_sheets(files, sheets);
        EXPECT_EQ(files.size(), c.divided ? 2u : 1u) << c.reason;
    }

    // A sheet that does not exist at all.
    FixtureFolder dir;
    std::vector<ScannedFile> files = {scanned_file_for(dir.root() / "x.flac", 10, {})};
    apply_cue_sheets(files, std::vector<CueSheetRef>{{dir.root() / "gone.cue", 0}});
    EXPECT_EQ(files.size(), 1u);
}

// No audio file is written to disk here: the step decides from the listed size, path and path text
// alone.
TEST(CueScan, AudioEntriesThatAreNeverDivided) {
    FixtureFolder dir;
    const auto sheet = dir.write(
        "m/s.cue", cue_file("empty.flac", 2) + cue_file("odd.flac", 2) + cue_file("a.flac", 2));
    // A.flac and a.flac are equal once lower-cased, so the sheet's third entry can mean either.
    // Four entries go in and five come out: three stay whole and the last one becomes two tracks.
    std::vector<ScannedFile> files = {
        scanned_file_for(dir.root() / "m/empty.flac", 0, {}),  // 0 bytes
        scanned_file_for(dir.root() / "m/odd.flac", 10, {}),
        scanned_file_for(dir.root() / "m/A.flac", 10, {}),
        scanned_file_for(dir.root() / "m/a.flac", 10, {}),  // same key: the later one is found
    };
    // Only the text changes; the path still matches the sheet's odd.flac, so it is the 0x1F byte
    // in the text that keeps the entry whole.
    files[1].path_text += "\x1F";  // a path text that would pass for a CUE track
    apply_cue_sheets(files, std::vector<CueSheetRef>{{sheet, 0}});
    EXPECT_EQ(path_texts(files),
              (std::vector<std::string>{
                  (dir.root() / "m/empty.flac").string(),
                  (dir.root() / "m/odd.flac").string() + "\x1F", (dir.root() / "m/A.flac").string(),
                  track_path(dir.root() / "m/a.flac", 1), track_path(dir.root() / "m/a.flac", 2)}));
}

// A parser that throws costs only the sheet it was reading: its audio file stays whole, and the
// sheets after it are still applied.
TEST(CueScan, ThrowingParserSkipsOnlyItsSheet) {
    FixtureFolder dir;
    const auto bad_audio = dir.write("bad/x.flac", kAudio);
    const auto good_audio = dir.write("good/y.flac", kAudio);
    dir.write("bad/x.cue", "THROW\n" + cue_file("x.flac", 2));
    dir.write("good/y.cue", cue_file("y.flac", 2));
    Listing listing = list(dir.root());

    CueScanParts parts;
    // Breaks on the marker and passes other sheets to the real parser. The marked sheet also holds
    // two usable tracks, so x.flac stays whole because of the throw and not for lack of a match.
    parts.parse = [](std::string_view bytes) {
        if (bytes.starts_with("THROW")) {
            throw std::runtime_error("sheet parser broke");
        }
        return domain::cue::parse_cue_sheet(bytes);
    };
    zuno::testing::ScopedRecordingSink sink;
    apply_cue_sheets_with(listing.files, listing.sheets, parts);

    EXPECT_EQ(path_texts(listing.files),
              (std::vector<std::string>{bad_audio.string(), track_path(good_audio, 1),
                                        track_path(good_audio, 2)}));
    const auto records = sink->records();
    // Stops the test here if the count is wrong, since the checks below index the first record.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message,
              "A parser or decoder panicked on a file; the panic was contained");
    EXPECT_EQ(std::get<std::string>(records[0].fields[0].value), "sheet parser broke");
    // The contained section must be left on the throwing path too; a depth above 0 would make
    // later code on this thread look contained.
    EXPECT_EQ(domain::contained_depth(), 0u);
}

// The rule is given - divided + made + slices, which may reach the limit but not pass it. The file
// now being divided still counts in that sum: 999,990 + 10 is exactly 1,000,000 and fits, and the
// list ends one lower once that file's entry leaves.
TEST(CueScan, EntryLimit) {
    const struct {
        // Entries in the original list, entries already divided, tracks made from those, and
        // tracks the next file would add. The third case gives 999,990 - 1 + 10 + 1 = 1,000,000,
        // which still fits.
        std::size_t given, divided, made, slices;
        bool fits;
        const char* reason;
    } cases[] = {
        {999'990, 0, 0, 10, true, "ends with 999,999 entries"},
        {999'990, 0, 0, 11, false, "999,990 + 11 exceeds 1,000,000"},
        {999'990, 1, 10, 1, true, "a divided entry frees its place"},
        {1'000'000, 0, 0, 2, false, "a full list divides nothing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(division_fits(c.given, c.divided, c.made, c.slices), c.fits) << c.reason;
    }

    // The same rule inside the step, with a small limit so that the list stays small.
    FixtureFolder dir;
    const auto sheet = dir.write("m/s.cue", cue_file("a.flac", 3) + cue_file("b.flac", 2));
    // A fresh list for each run, since the step rewrites the one it is given.
    const auto make = [&] {
        return std::vector<ScannedFile>{scanned_file_for(dir.root() / "m/a.flac", 10, {}),
                                        scanned_file_for(dir.root() / "m/b.flac", 10, {})};
    };
    CueScanParts parts;
    parts.max_entries = 5;  // 2 given: a.flac fits (2 + 3), b.flac not (2 - 1 + 3 + 2)
    auto files = make();
    apply_cue_sheets_with(files, std::vector<CueSheetRef>{{sheet, 0}}, parts);
    // b.flac stays whole and a.flac gives three tracks: 1 + 3 = 4. The whole entry comes first.
    EXPECT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0].path_text, (dir.root() / "m/b.flac").string());
    parts.max_entries = 6;
    files = make();
    apply_cue_sheets_with(files, std::vector<CueSheetRef>{{sheet, 0}}, parts);
    // With a limit of 6 the sum for b.flac, 2 - 1 + 3 + 2 = 6, just fits, and the two files become
    // 3 + 2 tracks.
    EXPECT_EQ(files.size(), 5u);
}

TEST(CueScan, NothingDividedLeavesTheListAsItWas) {
    FixtureFolder dir;
    dir.write("m/b.flac", kAudio);
    dir.write("m/a.flac", kAudio);
    dir.write("m/s.cue", "garbage\n");
    Listing listing = list(dir.root());
    // An order that is not sorted shows that the step leaves the list alone when no sheet divides
    // anything, rather than sorting it.
    std::reverse(listing.files.begin(), listing.files.end());
    const auto before = path_texts(listing.files);
    apply_cue_sheets(listing.files, listing.sheets);
    EXPECT_EQ(path_texts(listing.files), before);
}

TEST(ScannedFileEntry, ListingFieldRules) {
    using namespace std::chrono;
    // 1,500,999 microseconds is 1,500.999 ms, and 1,500 is expected: the rest is cut off, not
    // rounded up. The size and time are handed in, so the path need not exist.
    const auto later = file_clock::from_sys(sys_time<microseconds>(microseconds(1'500'999)));
    const ScannedFile entry = scanned_file_for("/m/a.flac", 7, later);
    EXPECT_FALSE(entry.cue.has_value());
    EXPECT_EQ(entry.path_text, "/m/a.flac");
    EXPECT_EQ(entry.size_bytes, 7);
    EXPECT_EQ(entry.mtime_ms, 1'500);
}

}  // namespace
}  // namespace zuno::core::librarysync
