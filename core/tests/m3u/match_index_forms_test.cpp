// The matcher's index read straight from library.db, and the matcher over it, against the plain
// form of both (the rows read whole, node-based tables, a string per text): on a scanned root of
// real audio files and several hundred seeded rows (Windows, relative and doubled-slash paths,
// non-ASCII names with a final sigma and a dotted capital I, an ill-formed name, shared keys,
// shared tails and tag twins), the tables hold the same entries and every entry of a playlist
// written in every form gets the same track, by the same test, or the same reason.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>

#include "librarysync/scan_fixtures.hpp"
#include "librarysync/scan_rig.hpp"
#include "zuno/core/librarysync/scan_library_root.hpp"
#include "zuno/core/m3u/match_playlist_entries.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/domain/m3u/m3u_playlist.hpp"
#include "zuno/fs/file_key.hpp"
#include "zuno/testing/plain_track_match.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::core::m3u {
namespace {

namespace stdfs = std::filesystem;
namespace plain = testing::plain_match;
using librarysync::testing::copy_fixture;
using librarysync::testing::ScanRig;

// The tables as sorted texts, whichever form holds them.
struct TableDump {
    std::map<std::string, std::int64_t> by_path;
    std::map<std::string, std::vector<std::int64_t>> by_key;
    std::map<std::string, std::vector<std::pair<std::int64_t, std::string>>> by_tail;
    std::map<std::string, std::vector<std::tuple<std::string, std::int64_t, std::int64_t>>>
        by_title;
    bool operator==(const TableDump&) const = default;
};

template <class Index>
TableDump dump(const Index& index) {
    TableDump out;
    for (const auto& [key, id] : index.by_path) {
        out.by_path[std::string(key)] = id;
    }
    for (const auto& [key, ids] : index.by_key) {
        out.by_key[std::string(key)].assign(ids.begin(), ids.end());
    }
    for (const auto& [key, list] : index.by_tail) {
        auto& into = out.by_tail[std::string(key)];
        for (const auto& candidate : list) {
            into.emplace_back(candidate.id, std::string(candidate.key_path));
        }
    }
    for (const auto& [key, list] : index.by_title) {
        auto& into = out.by_title[std::string(key)];
        for (const auto& candidate : list) {
            into.emplace_back(std::string(candidate.artist), candidate.id, candidate.duration_ms);
        }
    }
    return out;
}

std::string percent_escaped(const std::string& path) {
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || c == ' ' || c == '%' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

std::string windows_form(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string describe(const EntryMatch& match) {
    if (const auto* track = std::get_if<MatchedTrack>(&match)) {
        return "track " + std::to_string(track->track_id) + " by " +
               std::to_string(static_cast<int>(track->kind));
    }
    return "unmatched " +
           std::to_string(static_cast<int>(std::get<domain::UnmatchedReasonDto>(match)));
}

struct SeededRow {
    std::int64_t id;
    std::string path;  // as stored; an ill-formed one is written through a blob
    std::string title;
    std::string artist;
    std::int64_t duration_ms;
};

// One root scanned (Album/01.flac, Album/02.mp3, Café Songs/01.mp3 and one file twice under
// Copies, then ALBUM -> Album made after the scan), and the seeded rows beside it.
class MatchIndexForms : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        rig_ = new ScanRig("zuno-match-forms");
        const auto& music = rig_->music();
        copy_fixture("album.flac", music / "Album" / "01.flac");
        copy_fixture("song.mp3", music / "Album" / "02.mp3");
        copy_fixture("other.mp3", music / "Café Songs" / "01.mp3");
        copy_fixture("big-picture.mp3", music / "Copies" / "a.mp3");
        copy_fixture("big-picture.mp3", music / "Copies" / "b.mp3");
        librarysync::ScanProgressReporter progress(rig_->syncer().events, false, rig_->clock());
        librarysync::scan_library_root(rig_->syncer(), rig_->config(), progress,
                                       runtime::CancellationToken(), {});
        stdfs::create_directory_symlink(music / "Album", music / "ALBUM");
        seeded_ = new std::vector<SeededRow>(seed_rows());
    }
    static void TearDownTestSuite() {
        delete seeded_;
        delete rig_;
    }

    // Artists, albums and titles drawn from small lists, so that tails and tags tie often.
    static std::vector<SeededRow> seed_rows() {
        const std::vector<std::string> artists{"Björk",     "ΣΊΣΥΦΟΣ",   "İstanbul Trio",
                                               "Straße",    "東京",      "Mötley  Crüe",
                                               "New Order", "NEW ORDER", "  "};
        const std::vector<std::string> albums{"Album", "ALBUM", "Café", "Ελλάς", "Disc 1"};
        const std::vector<std::string> titles{
            "Blue Monday", "  Blue   MONDAY ", "Ça Plane", "ΣΟΦΟΣ", "01", "", "   ", "Dİner"};
        std::mt19937 random(94);
        auto pick = [&](const std::vector<std::string>& from) {
            return from[random() % from.size()];
        };
        std::vector<SeededRow> rows;
        std::set<std::string> used;
        testing::SqlFile db(rig_->folder() / "library.db");
        const std::string root = std::to_string(rig_->root_id());
        for (std::int64_t id = 1'000; rows.size() < 600; ++id) {
            const std::string artist = pick(artists);
            const std::string album = pick(albums);
            // Every tenth title is its own, so that some tags find one track.
            const std::string title =
                id % 10 == 0 ? "Only Once " + std::to_string(id) : pick(titles);
            const std::string file = std::to_string(random() % 4) + " " + title + ".mp3";
            std::string path;
            switch (random() % 8) {
                case 0:
                    path = "D:\\Music\\" + artist + "\\" + album + "\\" + file;
                    break;
                case 1:
                    path = "/elsewhere/" + artist + "//" + album + "/" + file;
                    break;
                case 2:
                    path = artist + "/" + file;
                    break;
                case 3:
                    path = file;
                    break;
                case 4:
                    path = "/elsewhere/" + artist + "/" + album + "/";
                    break;
                case 5:
                    path = (rig_->music() / album / file).string();
                    break;
                default:
                    path = "/elsewhere/" + artist + "/" + album + "/" + file;
                    break;
            }
            if (!used.insert(path).second) {
                continue;
            }
            std::string key;
            switch (id % 5) {
                case 0:
                    key = "NULL";
                    break;
                case 1:
                    key = "''";
                    break;
                case 2:
                    key = "'shared-" + std::to_string(id % 3) + "'";
                    break;
                default:
                    key = "'key-" + std::to_string(id) + "'";
                    break;
            }
            const std::int64_t duration_ms =
                213'000 + static_cast<std::int64_t>(random() % 5) * 1'000;
            db.exec(
                "INSERT INTO tracks (id, root_id, path, rel_path, file_key, title, artist_text, "
                "duration_ms, added_at, updated_at) VALUES (" +
                std::to_string(id) + ", " + root + ", " + testing::sql_quote(path) + ", '', " +
                key + ", " + testing::sql_quote(title) + ", " + testing::sql_quote(artist) + ", " +
                std::to_string(duration_ms) + ", 1, 1)");
            rows.push_back({id, path, title, artist, duration_ms});
        }
        // An ill-formed name (a lone 0xFF byte) and a lone capital sigma after a letter.
        db.exec(
            "INSERT INTO tracks (id, root_id, path, rel_path, title, artist_text, duration_ms, "
            "added_at, updated_at) VALUES (5000, " +
            root +
            ", CAST(X'2F656C736577686572652F6261642FFF2F782E6D7033' AS TEXT), '', "
            "CAST(X'41FF' AS TEXT), 'x', 1, 1, 1), (5001, " +
            root + ", '/elsewhere/ΑΣ/ΚΑΣ.mp3', '', 'ΑΣ', 'Σ', 2, 1, 1)");
        rows.push_back({5000, "/elsewhere/bad/\xFF/x.mp3", "A\xFF", "x", 1});
        rows.push_back({5001, "/elsewhere/ΑΣ/ΚΑΣ.mp3", "ΑΣ", "Σ", 2});
        return rows;
    }

    // Every seeded row written in one form (by its place), every fourth in a second one too, the
    // scanned files by path, through the linked alias (key) and as two copies, and lines no
    // track has.
    static std::string playlist_text() {
        const auto& music = rig_->music();
        std::ostringstream text;
        text << "#EXTM3U\n";
        int form = 0;
        for (const auto& row : *seeded_) {
            for (int repeat = 0; repeat < (row.id % 4 == 0 ? 2 : 1); ++repeat, ++form) {
                const auto pieces = stdfs::path(row.path);
                switch (form % 10) {
                    case 0:
                        text << row.path << "\n";
                        break;
                    case 1:
                        text << "C:" << windows_form("/Other" + row.path) << "\n";
                        break;
                    case 2:
                        text << "file://" << percent_escaped(row.path) << "\n";
                        break;
                    case 3:
                        text << "../" << pieces.parent_path().filename().string() << "/"
                             << pieces.filename().string() << "\n";
                        break;
                    case 4:
                        text << "#EXTINF:" << (row.duration_ms + 500) / 1'000 << "," << row.artist
                             << " - " << row.title << "\ngone/" << row.id << ".mp3\n";
                        break;
                    case 5:
                        text << "#EXTINF:-1," << row.title << "\nx:/none/" << row.id << "\n";
                        break;
                    case 6:
                        text << "\\\\server\\share" << windows_form(row.path) << "\n";
                        break;
                    case 7:
                        text << "http://example.com/" << row.id << ".mp3\n";
                        break;
                    case 8:
                        text << "file://otherhost" << percent_escaped(row.path) << "\n";
                        break;
                    default:
                        text << "X:\\ELSEWHERE\\" << windows_form(row.path) << "\n";
                        break;
                }
            }
        }
        for (const auto* name : {"Album/01.flac", "ALBUM/01.flac", "ALBUM/02.mp3",
                                 "Café Songs/01.mp3", "Copies/a.mp3", "Copies/b.mp3"}) {
            text << (music / name).string() << "\n"
                 << "file://" << percent_escaped((music / name).string()) << "\n";
        }
        text << "../Album/01.flac\n..\\Album\\02.mp3\nnothing/here.mp3\n";
        return text.str();
    }

    static ScanRig* rig_;
    static std::vector<SeededRow>* seeded_;
};

ScanRig* MatchIndexForms::rig_ = nullptr;
std::vector<SeededRow>* MatchIndexForms::seeded_ = nullptr;

TEST_F(MatchIndexForms, TheIndexHoldsThePlainTables) {
    auto rows = store::load_match_track_rows(rig_->store());
    ASSERT_TRUE(rows) << rows.error().debug();
    ASSERT_EQ(rows->size(), seeded_->size() + 5);
    const TableDump want = dump(plain::build_index(*rows));
    ASSERT_GT(want.by_key.size(), 3u);
    ASSERT_GT(want.by_tail.size(), 10u);

    auto read = store::load_track_match_index(rig_->store());
    ASSERT_TRUE(read) << read.error().debug();
    EXPECT_TRUE(dump(*read) == want) << "read straight from the database";

    // The builds side by side on a pool, and with a pool that takes nothing (all run here).
    runtime::BlockingPool pool;
    auto side_by_side = store::load_track_match_index(
        rig_->store(), [&pool](std::function<void()> task) { return pool.post(std::move(task)); });
    ASSERT_TRUE(side_by_side) << side_by_side.error().debug();
    EXPECT_TRUE(dump(*side_by_side) == want) << "built side by side";
    auto refused =
        store::load_track_match_index(rig_->store(), [](std::function<void()>) { return false; });
    ASSERT_TRUE(refused) << refused.error().debug();
    EXPECT_TRUE(dump(*refused) == want) << "built here when no task can be posted";

    // Rows in another order are taken in ascending id.
    auto shuffled = *rows;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    EXPECT_TRUE(dump(store::build_track_match_index(std::move(shuffled))) == want)
        << "built from the rows";
}

TEST_F(MatchIndexForms, EveryEntryGetsThePlainMatchersOutcome) {
    auto parsed = domain::m3u::parse_m3u(playlist_text());
    ASSERT_TRUE(parsed);
    const auto& entries = parsed->entries;
    auto rows = store::load_match_track_rows(rig_->store());
    ASSERT_TRUE(rows) << rows.error().debug();
    runtime::BlockingPool pool;
    auto index = store::load_track_match_index(
        rig_->store(), [&pool](std::function<void()> task) { return pool.post(std::move(task)); });
    ASSERT_TRUE(index) << index.error().debug();

    // Each form keeps the files it read, so that both are seen to open the same ones.
    std::vector<stdfs::path> read_plain;
    std::vector<stdfs::path> read_ours;
    const FileKeyReader plain_keys = [&](const stdfs::path& path) {
        read_plain.push_back(path);
        return fs::compute_file_key(path);
    };
    const FileKeyReader our_keys = [&](const stdfs::path& path) {
        read_ours.push_back(path);
        return fs::compute_file_key(path);
    };
    const auto base = rig_->music() / "Lists";
    const auto want =
        plain::match_entries(entries, plain::build_index(*rows), base, {rig_->music()}, plain_keys);
    const auto got =
        match_playlist_entries(entries, std::move(*index), base, {rig_->music()}, our_keys);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(describe(got[i]), describe(want[i]))
            << "line " << entries[i].line << ": " << entries[i].target.text;
    }
    EXPECT_EQ(read_ours, read_plain);
    // The playlist reaches every test and every reason, so the comparison covers them all.
    std::set<std::string> kinds;
    for (const auto& match : want) {
        const std::string text = describe(match);
        kinds.insert(text.starts_with("track") ? text.substr(text.rfind(' ') + 1) : text);
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"0", "1", "2", "3",
                                            describe(domain::UnmatchedReasonDto::NotInLibrary),
                                            describe(domain::UnmatchedReasonDto::Unsupported)}));
}

}  // namespace
}  // namespace zuno::core::m3u
