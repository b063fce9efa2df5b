// The playlist-file matcher over a scanned library root of real audio files (so that the file
// keys are the scanner's own), with entries read by the playlist parser from file text. Paths
// written on other systems are given in their Linux forms: a drive letter is a relative text
// that finds no file here and is matched by its tail.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "librarysync/scan_fixtures.hpp"
#include "librarysync/scan_rig.hpp"
#include "zuno/core/librarysync/scan_library_root.hpp"
#include "zuno/core/m3u/match_playlist_entries.hpp"
#include "zuno/domain/m3u/m3u_playlist.hpp"
#include "zuno/fs/file_key.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::core::m3u {
namespace {

namespace stdfs = std::filesystem;
using domain::UnmatchedReasonDto;
using domain::m3u::M3uEntry;
using librarysync::testing::copy_fixture;
using librarysync::testing::ScanRig;
using store::MatchTrackRow;

// The expected outcome of one entry, by the stored path of its track.
struct Want {
    // Also picks which field below is compared: `kind` when it is set, `reason` when it is empty.
    std::string path;  // empty: unmatched
    MatchKind kind = MatchKind::ByPath;
    UnmatchedReasonDto reason = UnmatchedReasonDto::NotInLibrary;
};
// The path must not be empty, or `expect_matches` would take the entry as one expected to stay
// unmatched. The value-initialised reason is a filler that is not compared.
Want matched(std::string path, MatchKind kind) {
    return {std::move(path), kind, {}};
}
Want unmatched(UnmatchedReasonDto reason = UnmatchedReasonDto::NotInLibrary) {
    return {"", MatchKind::ByPath, reason};
}

// Returns a value, so a failed parse is reported by an exception: the ASSERT macros can only be
// used in functions returning void.
std::vector<M3uEntry> entries_of(const std::string& text) {
    auto parsed = domain::m3u::parse_m3u(text);
    if (!parsed) {
        throw std::runtime_error("the test playlist does not parse");
    }
    // The move is written out because a member of a local object is not moved implicitly on
    // return.
    return std::move(parsed->entries);
}

// Counts the keys the matcher computes and keeps the paths it read.
struct CountingKeys {
    // Shared, because a `FileKeyReader` may be copied on its way into the matcher: every copy
    // appends to the one list that the test looks at afterwards.
    std::shared_ptr<std::vector<stdfs::path>> read = std::make_shared<std::vector<stdfs::path>>();
    FileKeyReader reader() const {
        return [read = read](const stdfs::path& path) {
            // Recorded before the key is computed, so a read that fails is counted as well.
            read->push_back(path);
            return fs::compute_file_key(path);
        };
    }
};

// One root, scanned once for the whole suite:
//   Album/01.flac, Album/02.mp3, Café Songs/01.mp3, Copies/a.mp3 and Copies/b.mp3 (one file
//   twice), and, made after the scan, ALBUM -> Album, Copies/link.mp3 -> Copies/a.mp3 and
//   Escape.flac -> a copy of Album/01.flac outside the root.
class MatchPlaylistEntries : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        rig_ = new ScanRig("zuno-match");
        const auto& music = rig_->music();
        copy_fixture("album.flac", music / "Album" / "01.flac");
        copy_fixture("song.mp3", music / "Album" / "02.mp3");
        copy_fixture("other.mp3", music / "Café Songs" / "01.mp3");
        copy_fixture("big-picture.mp3", music / "Copies" / "a.mp3");
        copy_fixture("big-picture.mp3", music / "Copies" / "b.mp3");
        librarysync::ScanProgressReporter progress(rig_->syncer().events, false, rig_->clock());
        librarysync::scan_library_root(rig_->syncer(), rig_->config(), progress,
                                       runtime::CancellationToken(), {});
        // The links must come after the scan, so that no row can stem from them:
        // TheScanGaveEveryTrackItsKey expects exactly the five copied files.
        stdfs::create_directory_symlink(music / "Album", music / "ALBUM");
        stdfs::create_symlink(music / "Copies" / "a.mp3", music / "Copies" / "link.mp3");
        outside_ = new stdfs::path(rig_->folder() / "outside" / "01.flac");
        // The same audio as Album/01.flac, hence the same key. If the matcher did read this file,
        // it would find that track by key, and the entry would not stay unmatched as the test
        // wants.
        copy_fixture("album.flac", *outside_);
        stdfs::create_symlink(*outside_, music / "Escape.flac");
        auto rows = store::load_match_track_rows(rig_->store());
        if (!rows) {
            throw std::runtime_error("the rows do not load");
        }
        // Loaded once after the scan and kept as plain values; each test works on its own copy.
        rows_ = new std::vector<MatchTrackRow>(std::move(*rows));
    }
    static void TearDownTestSuite() {
        delete rows_;
        delete outside_;
        delete rig_;
    }

    static const stdfs::path& music() { return rig_->music(); }
    // `relative` must really be relative: joining an absolute path with `/` would drop the music
    // folder.
    static std::string at(const stdfs::path& relative) { return (music() / relative).string(); }

    // Runs the matcher over the scanned rows plus `extra`, and compares each outcome.
    void expect_matches(const std::vector<M3uEntry>& entries, const std::vector<Want>& wants,
                        const std::vector<MatchTrackRow>& extra = {},
                        const stdfs::path& base = music() / "Lists",
                        const FileKeyReader& keys = {}) {
        // A copy, because the rows are shared by the whole suite: `extra` must not reach the next
        // test, and building the index consumes the vector.
        auto rows = *rows_;
        rows.insert(rows.end(), extra.begin(), extra.end());
        // Filled before the rows are moved into the index. An extra row must not reuse the id of a
        // scanned one, since the later path would replace the earlier in this map.
        std::map<std::int64_t, std::string> paths;
        for (const auto& row : rows) {
            paths[row.id] = row.path;
        }
        const auto outcomes = match_playlist_entries(
            entries, store::build_track_match_index(std::move(rows)), base, {music()}, keys);
        // Guards the indexing below. A failed ASSERT leaves only this helper, so the calling test
        // still runs the checks that follow the call.
        ASSERT_EQ(outcomes.size(), wants.size());
        for (std::size_t i = 0; i < wants.size(); ++i) {
            const auto& entry = entries[i].target.text;
            if (wants[i].path.empty()) {
                // Checked before `std::get`, which throws when the variant holds the other
                // alternative.
                ASSERT_TRUE(std::holds_alternative<UnmatchedReasonDto>(outcomes[i])) << entry;
                EXPECT_EQ(std::get<UnmatchedReasonDto>(outcomes[i]), wants[i].reason) << entry;
                continue;
            }
            ASSERT_TRUE(std::holds_alternative<MatchedTrack>(outcomes[i])) << entry;
            const auto& track = std::get<MatchedTrack>(outcomes[i]);
            // An id that belongs to no row yields an empty string here, which differs from the
            // wanted path and so fails the check.
            EXPECT_EQ(paths[track.track_id], wants[i].path) << entry;
            EXPECT_EQ(track.kind, wants[i].kind) << entry;
        }
    }

    // Static, since GoogleTest makes a new fixture object for each test while the scanned folder
    // and its rows have to outlive them all.
    static ScanRig* rig_;
    static stdfs::path* outside_;
    static std::vector<MatchTrackRow>* rows_;
};

ScanRig* MatchPlaylistEntries::rig_ = nullptr;
stdfs::path* MatchPlaylistEntries::outside_ = nullptr;
std::vector<MatchTrackRow>* MatchPlaylistEntries::rows_ = nullptr;

// The ground for the key tests: the scanner's stored keys equal what `fs::compute_file_key` gives
// for the same files, so a reader built on that function can find scanned tracks.
TEST_F(MatchPlaylistEntries, TheScanGaveEveryTrackItsKey) {
    ASSERT_EQ(rows_->size(), 5u);
    std::set<std::string> keys;
    for (const auto& row : *rows_) {
        ASSERT_TRUE(row.file_key && !row.file_key->empty()) << row.path;
        keys.insert(*row.file_key);
        EXPECT_EQ(*row.file_key, *fs::compute_file_key(row.path)) << row.path;
    }
    EXPECT_EQ(keys.size(), 4u) << "the two copies share one key";
}

TEST_F(MatchPlaylistEntries, PathsAsStoredAsResolvedAndInAnotherCase) {
    const auto album = at("Album/01.flac");
    CountingKeys keys;
    // The first four entries are settled by path, which costs no key. The fifth is no stored path,
    // but resolves through the ALBUM link to Album/01.flac and is found by that file's key. The
    // sixth names no file here, so only its case-folded tail 'album/01.flac' is left.
    expect_matches(entries_of(album + "\n" +                             // the stored path
                              music().string() + "/./Album/01.flac\n" +  // normalised to it
                              "../Album/01.flac\n" +                     // beside the playlist file
                              "..\\Album\\01.flac\n" +        // the same, written on Windows
                              at("ALBUM/01.flac") + "\n" +    // another case, inside the root
                              "/elsewhere/ALBUM/01.FLAC\n"),  // another case, outside it
                   {matched(album, MatchKind::ByPath), matched(album, MatchKind::ByPath),
                    matched(album, MatchKind::ByPath), matched(album, MatchKind::ByPath),
                    matched(album, MatchKind::ByKey), matched(album, MatchKind::ByTail)},
                   {}, music() / "Lists", keys.reader());
    // An ASSERT, because `front()` below needs a non-empty list.
    ASSERT_EQ(keys.read->size(), 1u) << "only the entry inside the root is read";
    EXPECT_EQ(keys.read->front(), stdfs::path(album)) << "read by its canonical path";
}

TEST_F(MatchPlaylistEntries, WindowsFormsAreMatchedByTailAndNetworkPathsNeverOpened) {
    const auto album = at("Album/01.flac");
    CountingKeys keys;
    // Each text ends in a folder and file name that one scanned track has, so the tail alone
    // decides. The second entry, all in lower case, shows that case does not count.
    expect_matches(
        entries_of("C:\\Music\\Album\\01.flac\n"
                   "c:/music/album/01.flac\n"
                   "\\\\server\\share\\Album\\01.flac\n"
                   "//server/share/Album/02.mp3\n"),
        {matched(album, MatchKind::ByTail), matched(album, MatchKind::ByTail),
         matched(album, MatchKind::ByTail), matched(at("Album/02.mp3"), MatchKind::ByTail)},
        {}, music() / "Lists", keys.reader());
    EXPECT_TRUE(keys.read->empty()) << "none of them names a file here";
}

TEST_F(MatchPlaylistEntries, FileUrlsAreDecodedAndOtherUrlsAreUnsupported) {
    // '%C3%A9' is the UTF-8 form of 'é' and '%20' a space, so the first URL decodes to exactly
    // this stored path. The second URL ends in 'Album/01.flac', which would fit by tail, yet a
    // foreign host makes it unsupported before tails are tried.
    const auto cafe = at("Café Songs/01.mp3");
    expect_matches(
        entries_of("file://" + music().string() + "/Caf%C3%A9%20Songs/01.mp3\n" +
                   "file://otherhost/music/Album/01.flac\n" + "http://radio.example/stream\n"),
        {matched(cafe, MatchKind::ByPath), unmatched(UnmatchedReasonDto::Unsupported),
         unmatched(UnmatchedReasonDto::Unsupported)});
}

TEST_F(MatchPlaylistEntries, TwoCopiesOfOneFileAreNeverMatchedByKey) {
    CountingKeys keys;
    // The link resolves to a.mp3, whose key b.mp3 shares, so the key gives no single track. The
    // tail 'Copies/link.mp3' fits no row and the entry has no tags, so nothing else can match it.
    expect_matches(entries_of(at("Copies/link.mp3") + "\n"), {unmatched()}, {}, music() / "Lists",
                   keys.reader());
    EXPECT_EQ(keys.read->size(), 1u) << "the key was computed, and named two tracks";
}

TEST_F(MatchPlaylistEntries, AFileReachedThroughALinkLeadingOutOfTheLibraryIsNeverRead) {
    CountingKeys keys;
    // Both ways to the outside file are tried: through the link within the root and by its own
    // path. Its tail 'outside/01.flac' differs from 'Album/01.flac', so the tail test finds
    // nothing either.
    expect_matches(entries_of(at("Escape.flac") + "\n" + outside_->string() + "\n"),
                   {unmatched(), unmatched()}, {}, music() / "Lists", keys.reader());
    EXPECT_TRUE(keys.read->empty());
}

TEST_F(MatchPlaylistEntries, AtMost2000KeysAreComputedPerCall) {
    std::string text;
    // The same path each time: a repeated path uses up the budget again. Entries 1 to 2,000 match
    // by key, and the last three fall back to the tail 'album/01.flac' and still find the track.
    for (int i = 0; i < 2'003; ++i) {
        text += at("ALBUM/01.flac") + "\n";
    }
    std::vector<Want> wants(2'000, matched(at("Album/01.flac"), MatchKind::ByKey));
    // `resize` fills only the three added places; the first 2,000 keep their ByKey outcome.
    wants.resize(2'003, matched(at("Album/01.flac"), MatchKind::ByTail));
    // Computed once up front, so that the reader below can answer 2,000 times without opening the
    // file.
    const auto key = *fs::compute_file_key(at("Album/01.flac"));
    // Shared for the same reason as the list in `CountingKeys`: copies of the reader must raise
    // one counter.
    auto count = std::make_shared<std::size_t>(0);
    expect_matches(entries_of(text), wants, {}, music() / "Lists",
                   [count, key](const stdfs::path&) -> fs::FsResult<std::string> {
                       ++*count;
                       return key;
                   });
    EXPECT_EQ(*count, kMatchFileKeyBudget);
}

// Rows of tracks stored elsewhere, for the tail and tag tests.
MatchTrackRow row(std::int64_t id, std::string path, std::string title = "",
                  std::string artist = "", std::int64_t duration_ms = 0) {
    // Without a file key the row cannot be found by key, and with the default empty title it
    // cannot be found by tags, which leaves its path.
    return {id, std::nullopt, std::move(path), std::move(title), std::move(artist), duration_ms};
}

TEST_F(MatchPlaylistEntries, TailsNarrowByLongerSuffixesAndTheWholeTextLast) {
    const std::vector<MatchTrackRow> extra{
        row(101, "D:\\X\\Album\\01.mp3"), row(102, "E:\\Y\\Album\\01.mp3"),
        row(103, "D:\\Album\\03.mp3"), row(104, "E:\\Album\\03.mp3")};
    // A tie is not settled by taking the first row: 'Album\01.mp3' has no further folder to tell
    // 101 from 102, so it stays unmatched. In the last entry the tail 'album/03.mp3' fits 103 and
    // 104, and only the whole text, drive included and case ignored, singles out 103.
    expect_matches(entries_of("Album\\01.mp3\n"            // both: nothing by tail
                              "F:\\Z\\X\\Album\\01.mp3\n"  // '/x/album/01.mp3' keeps the first
                              "d:\\album\\03.mp3\n"),      // the whole text equals the first
                   {unmatched(), matched("D:\\X\\Album\\01.mp3", MatchKind::ByTail),
                    matched("D:\\Album\\03.mp3", MatchKind::ByTail)},
                   extra);
}

TEST_F(MatchPlaylistEntries, TagsFitByCollapsedTitleArtistAndTwoSeconds) {
    struct Row {
        const char* reason;
        std::vector<MatchTrackRow> tracks;
        std::string extinf;
        // True stands for a match with the track stored at /x/a.mp3, so a row that expects one
        // must hold that path.
        bool matches;
    };
    // The limit is inclusive: 215 s is 215,000 ms, so 213,000 and 217,000 (2,000 off) fit, while
    // 212,999 (2,001 off) does not. The twins are each 1,000 off, so both fit and neither is
    // chosen. A length of -1 is not compared, which is why a track of 1 ms can match by title
    // alone.
    const std::vector<Row> rows{
        {"213,000 ms is within two seconds of 215 s",
         {row(201, "/x/a.mp3", "Blue Monday", "New Order", 213'000)},
         "#EXTINF:215,New Order - Blue Monday",
         true},
        {"217,000 ms too",
         {row(201, "/x/a.mp3", "Blue Monday", "New Order", 217'000)},
         "#EXTINF:215,New Order - Blue Monday",
         true},
        {"212,999 ms is not",
         {row(201, "/x/a.mp3", "Blue Monday", "New Order", 212'999)},
         "#EXTINF:215,New Order - Blue Monday",
         false},
        {"case and runs of white space do not count",
         {row(201, "/x/a.mp3", "Blue Monday", "New Order", 215'000)},
         "#EXTINF:215,NEW  order -   Blue   MONDAY ",
         true},
        {"two tag twins leave it unmatched",
         {row(201, "/x/a.mp3", "Blue Monday", "New Order", 214'000),
          row(202, "/y/b.mp3", "Blue Monday", "New Order", 216'000)},
         "#EXTINF:215,New Order - Blue Monday",
         false},
        {"a title alone fits the one track of that title",
         {row(201, "/x/a.mp3", "Blue Monday", "New Order", 1)},
         "#EXTINF:-1,Blue Monday",
         true},
        {"an artist that fits no candidate is not dropped",
         {row(201, "/x/a.mp3", "Blue Monday", "New Order", 215'000)},
         "#EXTINF:215,Orchestral - Blue Monday",
         false},
        {"a track without a title is never found by tags",
         {row(201, "/x/a.mp3", "   ", "New Order", 215'000)},
         "#EXTINF:215,New Order -  ",
         false},
    };
    for (const auto& case_row : rows) {
        // The checks sit in a shared helper, so without this a failure would not tell which row it
        // came from.
        SCOPED_TRACE(case_row.reason);
        // The path line names no file and its tail 'nowhere/entry.mp3' fits no row, which leaves
        // the tags of the #EXTINF line to decide.
        expect_matches(entries_of(case_row.extinf + "\n/nowhere/entry.mp3\n"),
                       {case_row.matches ? matched("/x/a.mp3", MatchKind::ByTags) : unmatched()},
                       case_row.tracks);
    }
}

}  // namespace
}  // namespace zuno::core::m3u
