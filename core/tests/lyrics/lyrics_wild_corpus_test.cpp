// Lyrics files as they come from the wild, beside and inside real FLAC and MP3 files, stored by a
// real scan and answered by lyrics_get: each answer is what the text says, and every answer
// keeps the parser's promises (lyrics_invariants.hpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "librarysync/scan_fixtures.hpp"
#include "librarysync/scan_rig.hpp"
#include "lyrics_invariants.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/commands/lyrics/lyrics_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/librarysync/scan_library_root.hpp"
#include "zuno/lyrics/track_lyrics.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/shared_audio_files.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::core::lyrics {
namespace {

namespace stdfs = std::filesystem;
using nlohmann::json;

// The audio files: untagged ones that sidecar texts go beside, and ones with lyrics in their tags.
const stdfs::path& corpus_audio() {
    // A function-local static: the files are asked for on the first call only, and the returned
    // reference stays valid until the program ends.
    static const auto folder = [] {
        // Some recipes are built to tell two behaviours apart. The SYLT lines are given out of
        // time order, "World" at 2,500 before "Hello" at 1,000, and the corpus expects them
        // sorted. The file for the Windows-1252 case has lyrics in its tags as well, so an answer
        // of "from the tags" would show that the .txt beside it was not used.
        const json recipes = json::array({
            {{"out", "bare.flac"}, {"base", "flac"}, {"seconds", 0.2}},
            {{"out", "bare.mp3"}, {"base", "mp3"}, {"seconds", 0.2}},
            {{"out", "vorbis-words.flac"},
             {"base", "flac"},
             {"seconds", 0.2},
             {"raw", {{"LYRICS", "[00:01.00]<00:01.00>flac <00:01.40>words"}}}},
            {{"out", "uslt-crlf.mp3"},
             {"base", "mp3"},
             {"seconds", 0.2},
             {"lyrics", "line one\r\nline two\r\n"}},
            {{"out", "sylt.mp3"},
             {"base", "mp3"},
             {"seconds", 0.2},
             {"sylt",
              json::array({json{{"format", 2},
                                {"type", 1},
                                {"lines", json::array({json::array({"World", 2'500}),
                                                       json::array({"Hello", 1'000})})}}})}},
            {{"out", "uslt-beside-1252.mp3"},
             {"base", "mp3"},
             {"seconds", 0.2},
             {"lyrics", "from the tags"}},
        });
        return zuno::testing::shared_audio_files("lyrics-wild-corpus", recipes).folder;
    }();
    return folder;
}

std::string timed_lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const int ms = i * 10;
        // A tag with two-digit minutes takes 10 characters and the closing NUL, so 16 bytes leave
        // room to spare.
        char tag[16];
        std::snprintf(tag, sizeof tag, "[%02d:%02d.%02d]", ms / 60'000, (ms / 1'000) % 60,
                      (ms % 1'000) / 10);
        text += tag;
        // Each line gets a text, so that it is a sung line and not an empty one.
        text += "l\n";
    }
    return text;
}

// One row of the corpus: the bytes that go on disk, and the parts of the answer they must lead to.
// It is filled by position, so a new field belongs at the end with a default, as `count` has, or
// the existing rows shift.
struct Case {
    std::string audio;                          // a file of corpus_audio()
    // The suffix is put right after the name that the audio copy gets, so ".lrc" beside case-3.mp3
    // becomes case-3.lrc. An empty map means that the lyrics come from the tags.
    std::map<std::string, std::string> beside;  // sidecar file name suffix -> bytes
    std::string kind;
    std::string source;
    // Null and an empty array differ: null skips the check, while json::array() demands that there
    // are no lines. In braces, {"One", "Two"} becomes an array, but {{"title", "Song"}} becomes an
    // object, because its elements are all pairs that begin with a string.
    json texts;   // the line texts, or null to skip the check
    json starts;  // the line starts, or null
    json meta;    // keys that must be in the meta, or null
    const char* reason;
    std::size_t count = 0;  // the number of lines, when not 0
};

// The row with a NUL passes its length, 21 bytes up to and including the "d", since a string built
// from the bare literal would end at the NUL. Its literals are split after \x8F and \xAE because
// "c" and "d" are hex digits and would be read as part of the escape. A row's place in the list
// gives its file name in the test, so rows can be added or moved freely.
std::vector<Case> corpus() {
    return {
        {"bare.flac",
         {{".lrc", "\xEF\xBB\xBF[ti:Song]\r\n[00:01.00]One\r\n[00:02.50]Two\r\n"}},
         "synced",
         "sidecar",
         {"One", "Two"},
         {1'000, 2'500},
         {{"title", "Song"}},
         "a UTF-8 byte order mark and CR LF"},
        {"bare.mp3",
         {{".lrc", "[00:01.00]One\r[00:02.00]Two\rplain\r"}},
         "synced",
         "sidecar",
         {"One", "Two"},
         {1'000, 2'000},
         nullptr,
         "CR alone"},
        {"bare.flac",
         {{".lrc", std::string("[00:01.00]a\0b\xE2\x80\x8F"
                               "c\xE2\x80\xAE"
                               "d\n",
                               21)}},
         "synced",
         "sidecar",
         {"ab\xE2\x80\x8F"
          "cd"},
         nullptr,
         nullptr,
         "NUL and an embedding mark go, a right-to-left mark stays"},
        {"bare.mp3",
         {{".lrc", "[00:10.00][00:10.00]Twice\n"}},
         "synced",
         "sidecar",
         {"Twice", "Twice"},
         {10'000, 10'000},
         nullptr,
         "one time tag repeated on a line"},
        {"bare.flac",
         {{".lrc", "[00:05.00]first\n[00:01.00]x\n[00:05.00]second\n"}},
         "synced",
         "sidecar",
         {"x", "first", "second"},
         {1'000, 5'000, 5'000},
         nullptr,
         "one time on two lines keeps their order"},
        {"bare.mp3",
         {{".lrc", "[00:01:50]colon\n"}},
         "synced",
         "sidecar",
         {"colon"},
         {1'500},
         nullptr,
         "a colon before the fraction"},
        {"bare.flac",
         {{".lrc", "[01:02:03.00]hour\n[1:02:03]short hour\n"}},
         "plain",
         "sidecar",
         {"[01:02:03.00]hour", "[1:02:03]short hour"},
         nullptr,
         nullptr,
         "hour forms are no time tags"},
        {"bare.mp3",
         {{".lrc", "[offset:-250]\n[00:01.00]a\n"}},
         "synced",
         "sidecar",
         {"a"},
         {1'250},
         {{"offsetMs", -250}},
         "a negative offset makes lines later"},
        {"bare.flac",
         {{".lrc", "[offset:+500]\n[00:01.00]a\n[00:00.20]b\n"}},
         "synced",
         "sidecar",
         {"b", "a"},
         {0, 500},
         {{"offsetMs", 500}},
         "a signed positive offset"},
        {"bare.mp3",
         {{".lrc", "[offset:abc]\n[offset:300]\n[00:01.00]a\n"}},
         "synced",
         "sidecar",
         {"a"},
         {1'000},
         {{"offsetMs", 0}},
         "an unreadable offset counts, the next is ignored"},
        {"bare.flac",
         {{".lrc", "[offset:99999999999999999999]\n[00:01.00]a\n"}},
         "synced",
         "sidecar",
         {"a"},
         {1'000},
         {{"offsetMs", 0}},
         "an offset beyond 64 bits"},
        {"bare.mp3",
         {{".lrc", "[00:01.00]<00:01.00>Hello <00:01.50>world<00:02.00>\n"}},
         "word",
         "sidecar",
         {"Hello world"},
         {1'000},
         nullptr,
         "word tags with a closing tag"},
        {"bare.flac",
         {{".lrc", "<00:01.00>Hello <00:01.50>world\n"}},
         "plain",
         "sidecar",
         {"<00:01.00>Hello <00:01.50>world"},
         nullptr,
         nullptr,
         "word tags without a line tag are text"},
        {"bare.mp3",
         {{".lrc", "[ti:Song]\n[ar:Someone]\n[al:Record]\n"}},
         "none",
         "sidecar",
         json::array(),
         nullptr,
         {{"title", "Song"}, {"artist", "Someone"}, {"album", "Record"}},
         "meta tags only: nothing to show, the source still named"},
        {"bare.flac",
         {{".lrc",
           "[length:]\n[la:]\n[ti:A\tB\xE2\x80\x8B]\n[length: 03:25.5]\n[la:pt-BR]\n"
           "[00:01.00]x\n"}},
         "synced",
         "sidecar",
         {"x"},
         nullptr,
         {{"title", "A B"}, {"lengthMs", 205'500}, {"lang", "pt-BR"}},
         "empty length and language tags, a title with a tab and a zero-width space"},
        {"bare.mp3",
         {{".lrc", timed_lines(20'001)}},
         "synced",
         "sidecar",
         nullptr,
         nullptr,
         nullptr,
         "20,001 timed lines: entries stop at 20,000",
         20'000},
        {"bare.flac",
         {{".lrc", "[00:01.00]" + std::string(600, '<') + "\n"}},
         "synced",
         "sidecar",
         {std::string(600, '<')},
         {1'000},
         nullptr,
         "a line of 600 angle brackets"},
        {"vorbis-words.flac",
         {},
         "word",
         "embedded",
         {"flac words"},
         {1'000},
         nullptr,
         "a FLAC file's LYRICS comment"},
        {"uslt-crlf.mp3",
         {},
         "plain",
         "embedded",
         {"line one", "line two"},
         nullptr,
         nullptr,
         "an ID3 USLT frame with CR LF"},
        {"sylt.mp3",
         {},
         "synced",
         "embedded",
         {"Hello", "World"},
         {1'000, 2'500},
         nullptr,
         "an ID3 SYLT frame"},
        {"uslt-beside-1252.mp3",
         {{".lrc", "[00:01.00]Caf\xE9 \x93quoted\x94\n"}, {".txt", "plain beside"}},
         "plain",
         "sidecar",
         {"plain beside"},
         nullptr,
         nullptr,
         "a Windows-1252 .lrc is skipped: the .txt after it is read"},
    };
}

// Joins the two halves of the path: the rig scans files into a library, and the host answers
// commands from that same library through the shared application state.
class LyricsWildCorpus : public ::testing::Test {
  protected:
    // Uses rig_ for the store, which works because members are built in the order of their
    // declaration, before this body runs.
    LyricsWildCorpus() {
        catalog_ = catalog::make_catalog_store(rig_.store());
        auto state = std::make_shared<ipc::AppState>();
        state->store = std::make_shared<const store::Store>(rig_.store());
        state->catalog = catalog_;
        // The commands find the store and the catalogue through this managed state, so it has to
        // be in place before the first invoke.
        host_.app().states().manage(state);
        ipc::register_lyrics_commands(host_.router());
    }

    // Declared first and so destroyed last: the host and the catalogue, which use the rig's store,
    // are gone before the rig is.
    librarysync::testing::ScanRig rig_{"zuno-lyrics-corpus"};
    std::shared_ptr<catalog::CatalogStore> catalog_;
    ipc::HeadlessHost host_;
};

// All cases share one folder and one scan, then each is asked for by its own track id. The reason
// in each message tells which row failed.
TEST_F(LyricsWildCorpus, EveryTextBecomesACleanParseOrNoLyrics) {
    const auto cases = corpus();
    std::vector<stdfs::path> audio;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        // A name of its own for each case, as several use the same audio file: bare.flac becomes
        // case-0.flac, case-2.flac and so on, and each finds only its own sidecars.
        const auto stem = "case-" + std::to_string(i);
        const auto ext = stdfs::path(c.audio).extension().string();
        const auto target = rig_.music() / (stem + ext);
        // Works on a copy, so the shared audio files stay without sidecars for other users of that
        // folder.
        stdfs::copy_file(corpus_audio() / c.audio, target);
        for (const auto& [suffix, bytes] : c.beside) {
            librarysync::testing::write_text(rig_.music() / (stem + suffix), bytes);
        }
        // Kept in step with `cases`: audio[i] is the file of cases[i], which the second loop
        // relies on.
        audio.push_back(target);
    }
    // Must exist before the scan starts, because the warning checked below is given while the scan
    // runs.
    zuno::testing::ScopedRecordingSink sink;
    librarysync::ScanProgressReporter progress(rig_.syncer().events, false, rig_.clock());
    const auto summary = librarysync::scan_library_root(rig_.syncer(), rig_.config(), progress,
                                                        runtime::CancellationToken(), {});
    // Stops here when a file was not saved, since the loop below looks up a track for every case.
    ASSERT_EQ(summary.files_saved, cases.size());
    EXPECT_TRUE(sink->has_message("Failed to read external lyrics file"))
        << "the Windows-1252 file is skipped with its warning";

    zuno::testing::SqlFile sql(rig_.folder() / "library.db");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        // Looked up by path, so that nothing depends on the order in which the scan stored the
        // files.
        const auto id = std::stoll(sql.one("SELECT id FROM tracks WHERE path = " +
                                           zuno::testing::sql_quote(audio[i].string())));
        auto outcome = host_.invoke("lyrics_get", json{{"trackId", id}});
        ASSERT_TRUE(outcome.resolved()) << c.reason << ": " << outcome.json;
        const auto got = outcome.value();
        EXPECT_EQ(got["lyrics"]["kind"], c.kind) << c.reason;
        EXPECT_EQ(got["source"], c.source) << c.reason;
        // The first alternative has to name the same source as the answer itself, even for the
        // case whose kind is "none".
        EXPECT_EQ(got["alternatives"][0]["source"], c.source) << c.reason;
        if (!c.texts.is_null()) {
            json texts = json::array();
            for (const auto& line : got["lyrics"]["lines"]) {
                texts.push_back(line["text"]);
            }
            EXPECT_EQ(texts, c.texts) << c.reason;
        }
        // The starts are those after the offset, which is subtracted and stops at zero. With +500,
        // 1,000 becomes 500, and 200 would be -300 and becomes 0; with -250, 1,000 becomes 1,250.
        if (!c.starts.is_null()) {
            json starts = json::array();
            for (const auto& line : got["lyrics"]["lines"]) {
                starts.push_back(line["startMs"]);
            }
            EXPECT_EQ(starts, c.starts) << c.reason;
        }
        // Only the keys listed in the case are compared; others in the answer do not matter.
        // "03:25.5" must come back as 3 x 60,000 + 25,500 = 205,500 ms.
        if (!c.meta.is_null()) {
            for (const auto& [key, value] : c.meta.items()) {
                EXPECT_EQ(got["lyrics"]["meta"][key], value) << c.reason << ": " << key;
            }
        }
        // For the case too long to list: 20,001 lines go in and 20,000 must come out, so exactly
        // the last one is cut.
        if (c.count != 0) {
            EXPECT_EQ(got["lyrics"]["lines"].size(), c.count) << c.reason;
        }
        // The answer, read back as the view reads it, keeps every promise of a parsed value.
        const auto shown = domain::wire::read_json_text<zuno::lyrics::TrackLyrics>(outcome.json);
        // Stops on a failure, because the next line reads the value. It also shows that the answer
        // can be decoded into the type it was written from.
        ASSERT_TRUE(shown) << c.reason << ": " << shown.error();
        // Runs for every case, also those that skip texts, starts and meta, so each row checks the
        // general promises even if it lists few values.
        const auto faults = zuno::lyrics::testing::lyrics_faults(shown->lyrics, outcome.json);
        EXPECT_TRUE(faults.empty())
            << c.reason << ": " << zuno::lyrics::testing::fault_list(faults);
    }
}

}  // namespace
}  // namespace zuno::core::lyrics
