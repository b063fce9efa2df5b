/*
 * Checks the playlist text writer with tables of exact lines, with seeded random input compared
 * against the plain writer in plain_playlist_export.hpp, and with a round trip through the M3U
 * parser. Whether a track and the base folder share a file system is passed in as a function, so
 * most tests need no real files. The device-id and round-trip tests use real folders instead. The
 * helpers extinf_of and path_line_of cut one line out of a one-track playlist, which the tables
 * then compare.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <random>
#include <string>
#include <vector>

#include "librarysync/fixture_folder.hpp"
#include "m3u/track_folder_key.hpp"
#include "zuno/core/m3u/playlist_writer.hpp"
#include "zuno/domain/cue/cue_path.hpp"
#include "zuno/domain/m3u/m3u_playlist.hpp"
#include "zuno/domain/m3u/playlist_text.hpp"
#include "zuno/testing/plain_playlist_export.hpp"

namespace zuno::core::m3u {
namespace {

namespace fs = std::filesystem;

// Fixed answers in place of a device lookup: kSame leaves relative paths possible, kOther makes
// the writer keep the stored path even when a relative one is asked for.
const SameFileSystem kSame = [](const fs::path&, const fs::path&) { return true; };
const SameFileSystem kOther = [](const fs::path&, const fs::path&) { return false; };

// The default of 1,000 ms is what gives the "#EXTINF:1," seen in cases that do not care about
// duration.
TrackExportRow row(std::string path, std::string artist = "A", std::string title = "T",
                   std::int64_t ms = 1'000) {
    return {std::move(path), std::move(artist), std::move(title), ms};
}

// The second line of one track: its #EXTINF line.
std::string extinf_of(const TrackExportRow& r) {
    const std::vector<TrackExportRow> rows{r};
    // The name must stay empty here: a #PLAYLIST line would become the second line and be returned
    // in place of the #EXTINF line.
    const std::string text = write_playlist_text("", rows, {}, false, kSame);
    const std::size_t start = text.find('\n') + 1;
    return text.substr(start, text.find('\n', start) - start);
}

std::string path_line_of(const TrackExportRow& r, const fs::path& base, bool relative,
                         const SameFileSystem& same = kSame) {
    const std::vector<TrackExportRow> rows{r};
    const std::string text = write_playlist_text("", rows, base, relative, same);
    // The search starts at size - 2 to step over the final line break and find the one before the
    // last line. For "#EXTM3U\n#EXTINF:1,A - T\n/a\n" the size is 27, the break is found at 23,
    // start is 24 and the length is 27 - 1 - 24 = 2, which gives "/a".
    const std::size_t start = text.rfind('\n', text.size() - 2) + 1;
    return text.substr(start, text.size() - 1 - start);
}

TEST(PlaylistWriter, HeaderAndName) {
    // An empty or blank name writes no #PLAYLIST line. Otherwise the name is trimmed and an inner
    // line break becomes a space, since a break would push the rest of the name onto a line of its
    // own, where it would read as a path.
    EXPECT_EQ(write_playlist_text("", {}, {}, false, kSame), "#EXTM3U\n");
    EXPECT_EQ(write_playlist_text(" \t\n", {}, {}, false, kSame), "#EXTM3U\n");
    EXPECT_EQ(write_playlist_text("  Road\nTrip ", {}, {}, false, kSame),
              "#EXTM3U\n#PLAYLIST:Road Trip\n");
    const std::vector<TrackExportRow> rows{row("/m/a.mp3", "Band", "Song", 215'000)};
    EXPECT_EQ(write_playlist_text("Mix", rows, {}, false, kSame),
              "#EXTM3U\n#PLAYLIST:Mix\n#EXTINF:215,Band - Song\n/m/a.mp3\n");
}

TEST(PlaylistWriter, ExtinfLines) {
    // Milliseconds are rounded to whole seconds, and a result of 0 or less is written as -1: 499
    // gives 0 and so -1, while 500 gives 1. The top value is 4294967295, the largest unsigned
    // 32-bit number, and INT64_MAX is held to it. The " - " appears only when artist and title
    // both have text left after trimming.
    const struct {
        TrackExportRow row;
        std::string line;
        const char* reason;
    } cases[] = {
        {row("/a", "A", "T", 0), "#EXTINF:-1,A - T", "no duration"},
        {row("/a", "A", "T", -5), "#EXTINF:-1,A - T", "a negative duration"},
        {row("/a", "A", "T", 499), "#EXTINF:-1,A - T", "rounds to 0"},
        {row("/a", "A", "T", 500), "#EXTINF:1,A - T", "halves round up"},
        {row("/a", "A", "T", 61'499), "#EXTINF:61,A - T", "rounds down below the half"},
        {row("/a", "A", "T", 4'294'967'295'499), "#EXTINF:4294967295,A - T", "largest"},
        {row("/a", "A", "T", INT64_MAX), "#EXTINF:4294967295,A - T", "saturates"},
        {row("/a", "", "Song"), "#EXTINF:1,Song", "no artist"},
        {row("/a", "Band", ""), "#EXTINF:1,Band", "no title"},
        {row("/a", "", ""), "#EXTINF:1,", "neither: nothing after the comma"},
        {row("/a", " \t", "  Song"), "#EXTINF:1,Song", "blank artist, leading spaces"},
        {row("/a", "A", "Line\nbreak\tand tab"), "#EXTINF:1,A - Line break and tab",
         "breaks and tabs become spaces"},
        {row("/a", "A\u00A0B", "T\u3000U"), "#EXTINF:1,A B - T U", "white space in texts"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(extinf_of(c.row), c.line) << c.reason;
    }
}

TEST(PlaylistWriter, PathLines) {
    // This folder need not exist, because the path is worked out from the text. From /music/lists
    // to /music/A/b.flac the shared part is /music, so one ".." leaves "lists" and "A/b.flac"
    // follows.
    const fs::path base = "/music/lists";
    // A track equal to the base would give an empty relative path, so its stored path is written.
    // The "./" prefix keeps a name that starts with "#", or with a space before it, from being
    // taken for a comment or trimmed. The CUE literals are split after \x1F because a hex escape
    // takes in as many hex digits as follow, and the "c" of "cue" is one.
    const struct {
        std::string path;
        bool relative;
        const SameFileSystem* same;
        std::string line;
        const char* reason;
    } cases[] = {
        {"/music/A/b.flac", false, &kSame, "/music/A/b.flac", "stored path"},
        {"/music/A/b.flac", true, &kSame, "../A/b.flac", "relative, up one folder"},
        {"/music/lists/sub/c.mp3", true, &kSame, "sub/c.mp3", "below the folder"},
        {"/music/A/b.flac", true, &kOther, "/music/A/b.flac", "another file system"},
        {"/other/x.mp3", true, &kSame, "../../other/x.mp3", "only / is shared"},
        {"/music/lists/#x.mp3", true, &kSame, "./#x.mp3", "would read as a comment"},
        {"/music/lists/ #1.mp3", true, &kSame, "./ #1.mp3", "leading space kept by ./"},
        {"/music/lists", true, &kSame, "/music/lists", "nothing left to write"},
        {"relative/a.mp3", true, &kSame, "relative/a.mp3", "a stored path that is relative"},
        {"/music/./A/../A/b.flac", true, &kSame, "../A/b.flac", "normalised first"},
        {"/music/A/b.flac\x1F"
         "cue=3",
         false, &kSame, "/music/A/b.flac", "a CUE track"},
        {"/music/A/b.flac\x1F"
         "cue=3",
         true, &kSame, "../A/b.flac", "a CUE track, relative"},
        {"/m/a\u00A0b\u3000c.flac", false, &kSame, "/m/a\u00A0b\u3000c.flac",
         "no-break and ideographic spaces name the real file"},
        {"/m/a\nb\u2028c.flac", false, &kSame, "/m/a b c.flac", "line breaks cannot stay"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(path_line_of(row(c.path), base, c.relative, *c.same), c.line) << c.reason;
    }
    // With no base, or a base that is not absolute, there is nothing to count ".." from, so asking
    // for a relative path still gives the stored one.
    EXPECT_EQ(path_line_of(row("/music/A/b.flac"), {}, true), "/music/A/b.flac")
        << "no base folder";
    EXPECT_EQ(path_line_of(row("/music/A/b.flac"), "lists", true), "/music/A/b.flac")
        << "a relative base shares nothing";

    // The tag after \x1F is cut from the written path, which leaves both rows with the same line.
    // Both entries stay: the writer does not merge duplicates.
    const std::vector<TrackExportRow> cue_rows{row("/m/x.flac\x1F"
                                                   "cue=1"),
                                               row("/m/x.flac\x1F"
                                                   "cue=2")};
    EXPECT_EQ(write_playlist_text("", cue_rows, {}, false, kSame),
              "#EXTM3U\n#EXTINF:1,A - T\n/m/x.flac\n#EXTINF:1,A - T\n/m/x.flac\n")
        << "two tracks of one sheet name the same audio file";
}

// The rules differ from std::filesystem's lexically_normal: "/.." keeps its "..", a trailing slash
// is dropped, and an empty path stays empty rather than turning into ".".
TEST(PlaylistWriter, NormalizePathLexically) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/a/./b/../c", "/a/c"}, {"a/b/..", "a"}, {"../a", "../a"},       {"a/../../b", "../b"},
        {"/a/b/", "/a/b"},       {"/..", "/.."},  {"../../x", "../../x"}, {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalize_path_lexically(c.in), fs::path(c.out)) << c.in;
    }
}

// The component walk over std::filesystem::path that the text form replaces.
fs::path normalize_by_components(const fs::path& path) {
    std::vector<fs::path> kept;
    // Counts the plain names at the end of kept, which are the parts a later ".." may cancel. For
    // "a/../../b" the first ".." removes "a" and brings the count to 0, the second is kept, and
    // the result is "../b".
    std::size_t names = 0;
    for (const auto& part : path) {
        // Iterating a path that ends in a slash yields an empty last part; skipping it is what
        // drops the trailing slash.
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            if (names > 0) {
                kept.pop_back();
                --names;
                continue;
            }
            kept.push_back(part);
            continue;
        }
        // A root sets the count back to 0, so a ".." right after it is kept instead of removing
        // the root. Empty parts were skipped above, so an empty root_name() cannot match here.
        const bool is_name = part != path.root_name() && part != path.root_directory();
        kept.push_back(part);
        names = is_name ? names + 1 : 0;
    }
    fs::path out;
    for (const auto& part : kept) {
        out /= part;
    }
    return out;
}

TEST(PlaylistWriter, LexicalNormalisationIsTheComponentWalksByteForByte) {
    const std::vector<std::string> pieces{"/",   "//", "a",  "B c",      ".",    "..",
                                          "...", "\\", "C:", "\xC3\xA9", "\xFF", "x.flac"};
    // A fixed seed gives the same sequence on each run, so a failing text turns up again.
    std::mt19937 random(17);
    for (int n = 0; n < 20'000; ++n) {
        std::string text;
        // Draws 0 to 8 pieces, so the empty path is covered too.
        for (auto k = random() % 9; k > 0; --k) {
            text += pieces[random() % pieces.size()];
        }
        // Compares the native strings because == on paths goes part by part and would accept a
        // doubled slash between names as equal.
        ASSERT_EQ(normalize_path_lexically(text).native(), normalize_by_components(text).native())
            << "'" << text << "'";
    }
}

// A random path of the pieces that the path rules treat apart: roots, doubled and trailing
// slashes, ".", "..", names that need "./", white space, non-ASCII and ill-formed names,
// Windows-looking texts, and a CUE track's tag.
std::string random_path(std::mt19937& random, bool absolute) {
    static const std::vector<std::string> names{
        "a",  "b",       "Music", "\xC3\xA9t\xC3\xA9", "#x",   " s",     "\u3000y", "\xFF",
        ".",  "..",      "C:",    "C:\\Music\\a.flac", "a\nb", "\u2028", "x.flac",  "MUSIC",
        "a.", "\xE2\x80"};
    // One absolute path in eight starts with a doubled slash. The names below hold no leading
    // slash, so without this prefix the path is relative.
    std::string text = absolute ? (random() % 8 == 0 ? "//" : "/") : "";
    // Adds 0 to 5 folders, with about one separator in ten doubled.
    for (auto k = random() % 6; k > 0; --k) {
        text += names[random() % names.size()];
        text += random() % 10 == 0 ? "//" : "/";
    }
    if (random() % 6 != 0) {
        text += names[random() % names.size()];  // else the path ends in a slash
    }
    // About one path in ten gets a CUE tag, numbered 0 to 299, even where the text before it ends
    // in a slash or is empty.
    if (random() % 10 == 0) {
        text +=
            "\x1F"
            "cue=" +
            std::to_string(random() % 300);
    }
    return text;
}

TEST(PlaylistWriter, TheTextIsThePlainWritersByteForByte) {
    std::mt19937 random(94);
    // An answer that depends only on the track's folder, as the device of that folder would:
    // asked per track or per folder, it gives the same text.
    const SameFileSystem by_folder = [](const fs::path& file, const fs::path&) {
        // The hash sends roughly one folder in four to "another file system", so a single playlist
        // mixes relative and stored paths. Equal folder texts hash alike within one run, which
        // keeps the answer steady.
        return std::hash<std::string>{}(file.parent_path().native()) % 4 != 0;
    };
    const std::vector<std::string> texts{"",
                                         " ",
                                         "Band",
                                         "  Two  words ",
                                         "T\u00A0U\u3000",
                                         "tab\there",
                                         "\xFF\xFE",
                                         "\u2028x\u2029",
                                         "é"};
    // The base is relative in about 1 round of 12, empty in about 1 of 12 of the others, and
    // absolute in the rest, so the cases without a usable base come up as well.
    for (int n = 0; n < 400; ++n) {
        // The base shares a leading part with many of the tracks: it is made of the same names.
        const fs::path base = random() % 12 == 0   ? fs::path(random_path(random, false))
                              : random() % 12 == 0 ? fs::path()
                                                   : fs::path(random_path(random, true));
        std::vector<TrackExportRow> rows;
        // Draws 0 to 39 tracks. About one in five is placed below the base when there is one, as a
        // shared leading part would otherwise be left to chance.
        for (auto k = random() % 40; k > 0; --k) {
            const std::string path = random() % 5 == 0 && !base.empty()
                                         ? base.native() + "/" + random_path(random, false)
                                         : random_path(random, random() % 6 != 0);
            // Durations run from -1,000 to 398,999 ms. The cast comes before the subtraction
            // because the draw is unsigned and would wrap instead of going below zero. The braces
            // also fix the order of the draws, left to right, which keeps the sequence repeatable.
            rows.push_back({path, texts[random() % texts.size()], texts[random() % texts.size()],
                            static_cast<std::int64_t>(random() % 400'000) - 1'000});
            std::string scratch;
            // The tag is cut first, as the key is taken from the audio file. It must equal the
            // bytes of parent_path(), or tracks would be grouped under a different folder than the
            // path library names.
            const std::string file = zuno::testing::plain_export::cue_track_file(path);
            ASSERT_EQ(track_folder_key(file, scratch), fs::path(file).parent_path().native())
                << "'" << file << "'";
        }
        const std::string name = texts[random() % texts.size()];
        // Six comparisons for each playlist: both path forms, each with the three file system
        // answers.
        for (const bool relative : {false, true}) {
            for (const SameFileSystem* same : {&kSame, &kOther, &by_folder}) {
                ASSERT_EQ(write_playlist_text(name, rows, base, relative, *same),
                          zuno::testing::plain_export::write_playlist_text(name, rows, base,
                                                                           relative, *same))
                    << "base '" << base.native() << "', relative " << relative;
            }
        }
    }
}

TEST(PlaylistWriter, TheLineCleanersAreThePlainOnesByteForByte) {
    // Printable runs longer than a word, with a control character, a DEL, white space beyond
    // ASCII, line separators and ill-formed bytes at every offset.
    const std::vector<std::string> pieces{
        "a",      "Band name", "0123456789abcdef", " ",      "\t",     "\n",
        "\x7F",   "\x1F",      "\xC2\x85",         "\u00A0", "\u2028", "\u2029",
        "\u3000", "\xFF",      "\xE2\x80",         "\u00E9"};
    std::mt19937 random(5);
    for (int n = 0; n < 5'000; ++n) {
        std::string text;
        // Draws 0 to 11 pieces of differing lengths, which is what moves the special bytes to
        // different offsets.
        for (auto k = random() % 12; k > 0; --k) {
            text += pieces[random() % pieces.size()];
        }
        ASSERT_EQ(domain::m3u::single_line_text(text),
                  zuno::testing::plain_export::single_line_text(text))
            << "'" << text << "'";
        ASSERT_EQ(domain::m3u::path_line_text(text),
                  zuno::testing::plain_export::path_line_text(text))
            << "'" << text << "'";
        // Ends the text with a tag so that there is something to cut. The text may already hold a
        // \x1F of its own, so both forms must also agree on which one starts the tag.
        ASSERT_EQ(domain::cue::cue_track_file(text +
                                              "\x1F"
                                              "cue=" +
                                              std::to_string(n % 300)),
                  zuno::testing::plain_export::cue_track_file(text +
                                                              "\x1F"
                                                              "cue=" +
                                                              std::to_string(n % 300)));
    }
}

TEST(PlaylistWriter, TheFileSystemTestIsAskedOncePerFolderOfTracks) {
    std::vector<fs::path> asked;
    const SameFileSystem record = [&asked](const fs::path& file, const fs::path&) {
        asked.push_back(file);
        return true;
    };
    // The third /m/A track comes after one from /m/B, so the answer has to be remembered per
    // folder; comparing with the previous track alone would ask again.
    const std::vector<TrackExportRow> rows{row("/m/A/1.flac"),     row("/m/A/2.flac"),
                                           row("/m/B/1.flac"),     row("/m/A/3.flac"),
                                           row("/m/lists/x.flac"), row("/m/B/2.flac")};
    const std::string text = write_playlist_text("", rows, "/m/lists", true, record);
    // The writer asks with the first track it meets in a folder, in row order.
    EXPECT_EQ(asked, (std::vector<fs::path>{"/m/A/1.flac", "/m/B/1.flac", "/m/lists/x.flac"}));
    // This track was not asked about, so its relative path rests on the remembered answer. The
    // line breaks on both sides pin the whole line.
    EXPECT_NE(text.find("\n../A/3.flac\n"), std::string::npos) << text;
}

TEST(PlaylistWriter, SameFileSystemByDeviceId) {
    fixtures::FixtureFolder dir;
    const auto track = dir.write("music/a.flac", "x");
    fs::create_directories(dir.root() / "lists");
    EXPECT_TRUE(on_same_file_system(track, dir.root() / "lists"));
    // Neither "gone" nor the file exists, so the answer comes from "music".
    EXPECT_TRUE(on_same_file_system(dir.root() / "music/gone/b.flac", dir.root() / "lists"))
        << "a missing file is judged by its nearest existing folder";
    // The fallback to an existing parent holds for the track only: a base folder that does not
    // exist gives false.
    EXPECT_FALSE(on_same_file_system(track, dir.root() / "no-such-folder"));
    // The folder examined once answers as the plain test, for each folder it is asked about.
    const auto once = same_file_system_folder_examined_once();
    EXPECT_TRUE(once(track, dir.root() / "lists"));
    EXPECT_TRUE(once(dir.root() / "music/gone/b.flac", dir.root() / "lists"));
    EXPECT_TRUE(once(dir.root() / "music/gone/deeper/c.flac", dir.root() / "lists"))
        << "a missing folder examined before answers as its nearest existing folder";
    // Same track as before with another base: the earlier true must not be reused.
    EXPECT_FALSE(once(track, dir.root() / "no-such-folder"));
    EXPECT_TRUE(once(track, dir.root() / "music"));

    // No test function is passed here, so the writer's default one is used on real folders.
    const std::vector<TrackExportRow> rows{row(track.string())};
    const std::string text = write_playlist_text("", rows, dir.root() / "lists", true);
    EXPECT_NE(text.find("\n../music/a.flac\n"), std::string::npos) << text;

    struct stat proc_info {
    }, temp_info{};
    ASSERT_EQ(::stat("/proc/self", &proc_info), 0);
    ASSERT_EQ(::stat(dir.root().c_str(), &temp_info), 0);
    // The skip ends the test at this point, so the checks that need a second device come last and
    // the ones above have already run.
    if (proc_info.st_dev == temp_info.st_dev) {
        GTEST_SKIP() << "no second file system to compare with";
    }
    EXPECT_FALSE(on_same_file_system("/proc/self/status", dir.root()));
    EXPECT_FALSE(once("/proc/self/status", dir.root()));
    // A relative path is asked for, yet the stored one is written because the devices differ.
    const std::vector<TrackExportRow> far{row("/proc/self/status")};
    EXPECT_NE(write_playlist_text("", far, dir.root(), true).find("\n/proc/self/status\n"),
              std::string::npos);
}

TEST(PlaylistWriter, RoundTripThroughTheReader) {
    fixtures::FixtureFolder dir;
    const fs::path base = dir.root() / "lists";
    fs::create_directories(base);
    // The no-break and ideographic spaces must survive in the path, or it would no longer name the
    // file on disk.
    const std::vector<std::string> names = {
        "Caf\u00E9\u00A0Tacvba/Re\u00A0(1994).flac",
        "\u5742\u672C\u9F8D\u4E00/\u97F3\u697D\u3000\u56F3\u9451.flac",
        "\uC544\uC774\uC720/\uBC24\uD3B8\uC9C0.mp3",
        "plain/My Song.mp3",
    };
    std::vector<TrackExportRow> rows;
    for (const auto& name : names) {
        const auto path = dir.write("music/" + name, "x");
        rows.push_back({path.string(), "\u5742\u672C\u00A0\u9F8D\u4E00", "\u97F3\u697D", 200'000});
    }
    for (const bool relative : {false, true}) {
        const auto parsed =
            domain::m3u::parse_m3u(write_playlist_text("Mix", rows, base, relative));
        ASSERT_TRUE(parsed.has_value());
        ASSERT_EQ(parsed->entries.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& entry = parsed->entries[i];
            // Checked before the text is used, because a target of another kind would not be a
            // file path.
            ASSERT_EQ(entry.target.kind, domain::m3u::M3uTarget::Kind::Path);
            // A relative target starts with "..", so it is joined to the base and normalised
            // before it can equal the stored path.
            const fs::path read_back = relative ? normalize_path_lexically(base / entry.target.text)
                                                : fs::path(entry.target.text);
            EXPECT_EQ(read_back, fs::path(rows[i].path)) << entry.target.text;
            EXPECT_TRUE(fs::exists(read_back)) << "the path names the real file";
            // The row's artist holds U+00A0 and comes back with a plain space: display texts have
            // their white space cleaned, paths do not.
            EXPECT_EQ(entry.artist, "\u5742\u672C \u9F8D\u4E00");
            EXPECT_EQ(entry.title, "\u97F3\u697D");
            EXPECT_EQ(entry.duration_secs, 200u);
        }
        if (relative) {
            // Index 3 is the plain ASCII name. One ".." leaves "lists" for the folder it shares
            // with "music".
            EXPECT_EQ(parsed->entries[3].target.text, "../music/plain/My Song.mp3");
        }
    }
}

}  // namespace
}  // namespace zuno::core::m3u
