// Reading real audio files made by the fixture script: one row per container with what the
// fixture wrote, the record's rules on real tags, the files that must fail and how, and the
// picture limits. The files are made once per build tree and only read here.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <random>

#include "zuno/audio/stream_probe.hpp"
#include "zuno/core/mediascan/read_media_file.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/shared_audio_files.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::mediascan {
namespace {

namespace stdfs = std::filesystem;
using nlohmann::json;

const std::vector<std::string> kSeparators = {";", " / "};
constexpr std::size_t kMiB = 1'048'576;

json full_tags() {
    // The artist is a list of two strings. It stays a JSON array because its elements are not
    // pairs themselves; a braced list made up of key and value pairs becomes an object.
    return {{"title", "Song Title"}, {"artist", {"First", "Second"}},
            {"album", "The Album"},  {"albumartist", "Album Band"},
            {"track", "3/12"},       {"disc", "1/2"},
            {"date", "2003-05-01"}};
}

// Formats that keep the total in its own field get it there; APE keeps "3" and a TRACKTOTAL.
json split_tags() {
    // "3/12" would not do for these formats: a Vorbis comment's track number is not split at the
    // slash, as rules/nslash.flac shows. The total goes into the raw fields of the recipe instead.
    json tags = full_tags();
    tags["track"] = "3";
    tags["disc"] = "1";
    return tags;
}

// One recipe object per file: "out" is the path below the fixture folder and the key in the
// manifest, "base" names the audio to start from, and further keys describe the tags. The set-up
// and the test of the made files both call this, so they ask for the same list under the same
// name.
json recipes() {
    json list = json::array();
    const auto add = [&](std::string out, std::string base, json extra = json::object()) {
        json recipe = {{"out", std::move(out)}, {"base", std::move(base)}};
        // Keys in extra are merged into the recipe and would replace "out" or "base" if they had
        // the same name.
        recipe.update(extra);
        list.push_back(std::move(recipe));
    };
    const json totals = {{"TRACKTOTAL", "12"}, {"DISCTOTAL", "2"}};
    // The container table, whose durations are checked against ffprobe's.
    const auto row = [&](std::string out, std::string base, json extra) {
        // The flag gives the file an entry in the manifest, which probed_ms needs. extra is the
        // lambda's own copy, so it can be changed and then moved on.
        extra["probe"] = true;
        add(std::move(out), std::move(base), std::move(extra));
    };
    row("rows/v23.mp3", "mp3", {{"id3", 3}, {"tags", full_tags()}});
    row("rows/v24.mp3", "mp3", {{"id3", 4}, {"tags", full_tags()}});
    row("rows/a.flac", "flac", {{"tags", split_tags()}, {"raw", totals}});
    row("rows/aac.m4a", "mp4-aac", {{"tags", full_tags()}});
    row("rows/alac.m4a", "mp4-alac", {{"tags", full_tags()}});
    row("rows/mp3.mp4", "mp4-mp3", {{"tags", full_tags()}});
    row("rows/flac.mp4", "mp4-flac", {{"tags", full_tags()}});
    row("rows/a.aac", "adts", {{"tags", full_tags()}});
    row("rows/a.ogg", "vorbis", {{"tags", split_tags()}, {"raw", totals}});
    row("rows/a.opus", "opus", {{"tags", split_tags()}, {"raw", totals}});
    row("rows/opus-named.ogg", "opus", {{"tags", split_tags()}, {"raw", totals}});
    row("rows/a.spx", "speex", {{"tags", split_tags()}, {"raw", totals}});
    row("rows/a.wav", "wav", {{"tags", full_tags()}});
    row("rows/a.aiff", "aiff", {{"tags", full_tags()}});
    // The two pictures differ in size, so the size of the chosen cover is enough to tell which one
    // was taken. Type 3 is the front cover, type 4 the back cover.
    row("rows/a.wv", "wavpack",
        {{"tags", split_tags()},
         {"raw", totals},
         {"pictures", {{{"type", 4}, {"bytes", 300}}, {{"type", 3}, {"bytes", 200}}}}});
    row("rows/a.mpc", "musepack", {{"tags", split_tags()}, {"raw", totals}});
    // The record's rules.
    add("rules/untagged.flac", "flac");
    // Blanks and nothing else, in contrast to the next file, whose title has a word between its
    // blanks.
    add("rules/blank.flac", "flac", {{"raw", {{"TITLE", "   "}}}});
    add("rules/spaced.flac", "flac", {{"raw", {{"TITLE", "  Word  "}}}});
    add("rules/track.01.flac", "flac");
    add("rules/.flac", "flac");
    add("rules/year-spaces.flac", "flac", {{"raw", {{"YEAR", "  1999"}}}});
    // DATE holds a good year on purpose: the test expects no year, which shows that an unusable
    // YEAR is not covered up by the date.
    add("rules/year-short.flac", "flac", {{"raw", {{"YEAR", "99"}, {"DATE", "1999-01-01"}}}});
    add("rules/date-only.flac", "flac", {{"raw", {{"DATE", "2001-02-03"}}}});
    add("rules/n07.flac", "flac", {{"raw", {{"TRACKNUMBER", "07"}}}});
    add("rules/nplus.flac", "flac", {{"raw", {{"TRACKNUMBER", "+7"}}}});
    add("rules/nspace.flac", "flac", {{"raw", {{"TRACKNUMBER", " 7"}}}});
    add("rules/nslash.flac", "flac", {{"raw", {{"TRACKNUMBER", "7/12"}}}});
    add("rules/mp3-named.flac", "mp3", {{"tags", {{"title", "Really MP3"}}}});
    // Synchronised lyrics.
    const json lines =
        json::array({json::array({"first line", 1000}), json::array({"second line", 2500})});
    // Format 2 means milliseconds and type 1 lyrics, and each line is a text with its time. The
    // file also has plain lyrics, so the result shows which of the two wins.
    add("sylt/ms.mp3", "mp3",
        {{"sylt", {{{"format", 2}, {"type", 1}, {"lines", lines}}}}, {"lyrics", "plain words"}});
    // The same lines with format 1, which counts MPEG frames. There are no plain lyrics here, so
    // refusing the frame must leave no embedded text at all.
    add("sylt/frames.mp3", "mp3", {{"sylt", {{{"format", 1}, {"type", 1}, {"lines", lines}}}}});
    add("sylt/chords.mp3", "mp3", {{"sylt", {{{"format", 2}, {"type", 5}, {"lines", lines}}}}});
    // The frame is as good as the one in ms.mp3; the container is the sole reason why it must give
    // nothing.
    add("sylt/a.wav", "wav", {{"sylt", {{{"format", 2}, {"type", 1}, {"lines", lines}}}}});
    // Ratings.
    add("popm/rated.mp3", "mp3", {{"popm", {{{"email", "a@b"}, {"rating", 196}}}}});
    add("popm/long-mail.mp3", "mp3",
        {{"popm", {{{"email", std::string(300, 'm')}, {"rating", 196}}}}});
    // Serves as bare audio: a later test puts its own hand-made tag in front of these bytes.
    add("popm/untagged.mp3", "mp3");
    return list;
}

// An MP3 file whose ID3v2.4 tag holds one POPM frame of the given data, made by hand.
std::string with_popm_frame(const std::string& audio, const std::string& data) {
    // ID3v2.4 sizes hold seven bits per byte with the top bit clear, highest byte first. For 200,
    // which is 1 * 128 + 72, the bytes are 00 00 01 48.
    const auto synchsafe = [](std::size_t n) {
        std::string out(4, '\0');
        // Filled from the last byte to the first: each turn stores the low seven bits and shifts
        // them out of n.
        for (int i = 3; i >= 0; --i, n >>= 7) {
            out[static_cast<std::size_t>(i)] = static_cast<char>(n & 0x7F);
        }
        return out;
    };
    // The frame header is ten bytes: name, size and two flag bytes. The size counts the data
    // without the header, so nine bytes of data make a frame of 19 bytes.
    const std::string frame = "POPM" + synchsafe(data.size()) + std::string(2, '\0') + data;
    // Version 4, revision 0 and no flags. The length 6 is given because the literal contains NUL
    // bytes. The tag size, like the frame size, leaves out its own ten-byte header.
    return std::string("ID3\x04\x00\x00", 6) + synchsafe(frame.size()) + frame + audio;
}

// Holds the file set shared by the suite's tests and the helpers for reading from it. The files
// are looked up once, before the first test, and a test that needs a damaged or special file
// writes it to a folder of its own.
class ReadMediaFileTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        files_ = zuno::testing::shared_audio_files("read-media", recipes());
    }

    static stdfs::path file(const std::string& name) { return files_.folder / name; }
    static ScannedMedia read_ok(const std::string& name) { return read_ok_at(file(name)); }
    static ScannedMedia read_ok_at(const stdfs::path& path) {
        auto media = read_media_file(path, kSeparators);
        if (!media) {
            // A failed read is reported with the error and its causes, but does not end the test:
            // the caller gets an empty record, so its own checks are likely to fail as well. The
            // first message is the one to look at.
            ADD_FAILURE() << path << ": " << media.error().message() << " / "
                          << media.error().source_chain_text();
            return {};
        }
        return std::move(*media);
    }
    static std::optional<std::int64_t> probed_ms(const std::string& name) {
        // at() throws for a name without a manifest entry, so this is for files whose recipe asks
        // for a probe. An entry with a null duration is a different case and gives nullopt.
        const json& entry = files_.manifest.at(name).at("duration_ms");
        return entry.is_null() ? std::nullopt : std::optional(entry.get<std::int64_t>());
    }

    // Static because GoogleTest makes a new fixture object for each test, while the set-up of the
    // suite runs once.
    static inline zuno::testing::SharedAudioFiles files_;
};

// The suite's files, made whole: CTest runs this entry before the suite's (the fixture in
// core/tests/mediascan/read_media_files.cmake), which then only read them.
TEST(ReadMediaFileFiles, AreMadeWholeForTheBuildTree) {
    const auto files = zuno::testing::shared_audio_files("read-media", recipes());
    for (const json& recipe : recipes()) {
        const auto name = recipe.at("out").get<std::string>();
        EXPECT_TRUE(stdfs::is_regular_file(files.folder / name)) << name;
        // Checked in both directions: a missing entry would break probed_ms, and an extra one
        // would mean a file was probed without being asked.
        EXPECT_EQ(files.manifest.contains(name), recipe.value("probe", false))
            << name << ": probed exactly when its recipe asks";
    }
}

// What differs between the containers; the tags are the same in each file and are checked in the
// loop. The two flags at the end have defaults, so a row names them just where it departs from the
// usual case.
struct ContainerRow {
    std::string file;
    std::string codec;
    std::string container;
    std::uint32_t sample_rate;
    std::uint32_t channels;
    std::optional<std::uint32_t> bit_depth;
    bool estimated = false;  // both sides estimate the duration (ADTS)
    bool bit_rate = true;    // TagLib has one
};

TEST_F(ReadMediaFileTest, EachContainerGivesWhatItsFixtureWrote) {
    // No bit depth is expected for the lossy formats outside MP4, while the MP4 rows expect 16
    // even for AAC and MP3. Opus gives 48,000 Hz, and the Speex file is mono.
    const std::vector<ContainerRow> rows = {
        {"rows/v23.mp3", "mp3", "mpeg", 44'100, 2, std::nullopt},
        {"rows/v24.mp3", "mp3", "mpeg", 44'100, 2, std::nullopt},
        {"rows/a.flac", "flac", "flac", 44'100, 2, 16},
        {"rows/aac.m4a", "aac", "mp4", 44'100, 2, 16},
        {"rows/alac.m4a", "alac", "mp4", 44'100, 2, 16},
        {"rows/mp3.mp4", "mp3", "mp4", 44'100, 2, 16},
        // TagLib does not read the fLaC sample entry: the probe gives its figures.
        // Its duration and bit rate stay TagLib's, which has no bit rate for it.
        {"rows/flac.mp4", "flac", "mp4", 44'100, 2, 16, false, false},
        {"rows/a.aac", "aac", "adts", 44'100, 2, std::nullopt, true},
        {"rows/a.ogg", "vorbis", "ogg", 44'100, 2, std::nullopt},
        {"rows/a.opus", "opus", "ogg", 48'000, 2, std::nullopt},
        // The content decides: Opus named .ogg is Opus.
        {"rows/opus-named.ogg", "opus", "ogg", 48'000, 2, std::nullopt},
        {"rows/a.spx", "speex", "ogg", 16'000, 1, std::nullopt},
        {"rows/a.wav", "pcm", "wav", 44'100, 2, 16},
        {"rows/a.aiff", "pcm", "aiff", 44'100, 2, 16},
        {"rows/a.wv", "wavpack", "wavpack", 44'100, 2, 16},
        {"rows/a.mpc", "musepack", "mpc", 44'100, 2, std::nullopt},
    };
    for (const ContainerRow& row : rows) {
        SCOPED_TRACE(row.file);
        const ScannedMedia media = read_ok(row.file);
        EXPECT_EQ(media.title, "Song Title");
        // The separate names are kept as a list, and the single artist text joins them with a
        // comma and a space.
        EXPECT_EQ(media.extras.artists, (std::vector<std::string>{"First", "Second"}));
        EXPECT_EQ(media.artist, "First, Second");
        EXPECT_EQ(media.album, "The Album");
        EXPECT_EQ(media.album_artist, "Album Band");
        // The same four numbers must come out whether the file holds "3/12" in one field or the
        // number and the total in two.
        EXPECT_EQ(media.track_no, 3u);
        EXPECT_EQ(media.disc_no, 1u);
        EXPECT_EQ(media.track_total, 12u);
        EXPECT_EQ(media.disc_total, 2u);
        EXPECT_EQ(media.extras.date_text, "2003-05-01");
        EXPECT_EQ(media.year, 2003u);
        EXPECT_EQ(media.extras.codec, row.codec);
        EXPECT_EQ(media.extras.container, row.container);
        EXPECT_EQ(media.extras.sample_rate_hz, row.sample_rate);
        EXPECT_EQ(media.extras.channels, row.channels);
        EXPECT_EQ(media.extras.bit_depth, row.bit_depth);
        // Just the presence is checked; the value depends on the encoder and is left open.
        EXPECT_EQ(media.extras.bitrate_kbps.has_value(), row.bit_rate);
        EXPECT_EQ(media.size_bytes, static_cast<std::int64_t>(stdfs::file_size(file(row.file))));
        EXPECT_GT(media.mtime_ms, 0);
        // ffprobe has no duration for Musepack SV8: the sine is 1.5 s.
        const std::int64_t reference = probed_ms(row.file).value_or(1'500);
        // An estimate may be off by a tenth, 150 ms for a reference of 1,500, where the other
        // files get a fixed 100 ms.
        if (row.estimated) {
            EXPECT_NEAR(media.duration_ms, reference, reference / 10);
        } else {
            EXPECT_NEAR(media.duration_ms, reference, 100);
        }
    }
}

TEST_F(ReadMediaFileTest, ApeTagsOfWavPackGiveFieldsAndTheFrontCover) {
    const ScannedMedia media = read_ok("rows/a.wv");
    // Stops the test when there is no cover, since the next line reads through the optional.
    ASSERT_TRUE(media.cover_image.has_value());
    EXPECT_EQ(media.cover_image->size(), 200u);  // the front cover, though the back came first
}

TEST_F(ReadMediaFileTest, RecordRulesOnRealTags) {
    struct Row {
        std::string file;
        std::string title;
        std::optional<std::uint32_t> year;
        std::optional<std::uint32_t> track;
        std::string reason;
    };
    // Years and track numbers treat leading white space differently: "  1999" is a year, " 7" is
    // no track number. A title is dropped when it is blank, but otherwise kept as written, without
    // trimming.
    const std::vector<Row> rows = {
        {"rules/blank.flac", "blank", std::nullopt, std::nullopt, "a blank title is missing"},
        {"rules/spaced.flac", "  Word  ", std::nullopt, std::nullopt, "kept with its spaces"},
        {"rules/track.01.flac", "track.01", std::nullopt, std::nullopt, "up to the last dot"},
        {"rules/.flac", ".flac", std::nullopt, std::nullopt, "a leading only dot is a stem"},
        {"rules/year-spaces.flac", "year-spaces", 1999, std::nullopt, "leading space skipped"},
        {"rules/year-short.flac", "year-short", std::nullopt, std::nullopt,
         "a bad year is not replaced by the date"},
        {"rules/date-only.flac", "date-only", 2001, std::nullopt, "no year: the date's"},
        {"rules/n07.flac", "n07", std::nullopt, 7, "leading zero"},
        {"rules/nplus.flac", "nplus", std::nullopt, 7, "a plus sign"},
        {"rules/nspace.flac", "nspace", std::nullopt, std::nullopt, "white space refused"},
        {"rules/nslash.flac", "nslash", std::nullopt, std::nullopt,
         "7/12 in a Vorbis comment stays whole"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file + ": " + row.reason);
        const ScannedMedia media = read_ok(row.file);
        EXPECT_EQ(media.title, row.title);
        EXPECT_EQ(media.year, row.year);
        EXPECT_EQ(media.track_no, row.track);
    }
}

TEST_F(ReadMediaFileTest, UntaggedFileGetsTheFallBacks) {
    const ScannedMedia media = read_ok("rules/untagged.flac");
    EXPECT_EQ(media.title, "untagged");
    EXPECT_EQ(media.artist, "Unknown Artist");
    EXPECT_EQ(media.album, "Unknown Album");
    EXPECT_EQ(media.album_artist, "Unknown Artist");
    EXPECT_TRUE(media.extras.artists.empty());
    // The optionals are joined into one check, so a failure says that some field was set but not
    // which one.
    EXPECT_FALSE(media.track_no || media.track_total || media.disc_no || media.year);
    EXPECT_FALSE(media.composer || media.genre_text || media.comment || media.cover_image);
}

TEST_F(ReadMediaFileTest, ContentDecidesOverTheExtension) {
    const ScannedMedia media = read_ok("rules/mp3-named.flac");
    // The title lives in the MP3 tag, so finding it shows that the tags too were read by content
    // and not by the file's name.
    EXPECT_EQ(media.title, "Really MP3");
    EXPECT_EQ(media.extras.codec, "mp3");
    EXPECT_EQ(media.extras.container, "mpeg");
}

// The MP4 probe that asks for the codec alone reads it from the header without decoding; it
// must name the codec the full probe names, also where the audio data cannot be decoded.
TEST_F(ReadMediaFileTest, TheMp4CodecProbeAgreesWithTheFullProbe) {
    zuno::testing::TempFolder damaged("zuno-media-mp4");
    // A copy of the AAC file whose audio data is overwritten: by zero bytes, or by noise.
    const auto overwritten = [&](const std::string& name, bool zeros) {
        std::ifstream in(file("rows/aac.m4a"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto mdat = bytes.find("mdat");
        EXPECT_NE(mdat, std::string::npos);
        // An MP4 box starts with its size, four bytes with the highest first, followed by the
        // four-letter type. The size therefore stands just before "mdat" and counts these eight
        // header bytes too.
        const auto box_size =
            static_cast<std::size_t>((static_cast<unsigned char>(bytes[mdat - 4]) << 24) |
                                     (static_cast<unsigned char>(bytes[mdat - 3]) << 16) |
                                     (static_cast<unsigned char>(bytes[mdat - 2]) << 8) |
                                     static_cast<unsigned char>(bytes[mdat - 1]));
        // A fixed seed, so the noise is the same in every run.
        std::mt19937 random(11);
        // Overwrites the payload alone. With "mdat" at 100 and a box size of 50, the box covers 96
        // to 145 and the loop 104 to 145. The box header and the rest of the file stay intact, so
        // the codec can still be read from the header. The second condition keeps the loop inside
        // the file.
        for (std::size_t i = mdat + 4; i < mdat - 4 + box_size && i < bytes.size(); ++i) {
            bytes[i] = zeros ? '\0' : static_cast<char>(random());
        }
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // file before the path is returned.
        std::ofstream(damaged / name, std::ios::binary) << bytes;
        return damaged / name;
    };
    const std::vector<stdfs::path> files = {
        file("rows/aac.m4a"),  file("rows/alac.m4a"),          file("rows/mp3.mp4"),
        file("rows/flac.mp4"), overwritten("zeros.m4a", true), overwritten("noise.m4a", false),
    };
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        const auto full =
            ::zuno::audio::probe_audio_stream(path, 1 << 30, ::zuno::audio::ProbeNeeds::Everything);
        const auto codec =
            ::zuno::audio::probe_audio_stream(path, 1 << 30, ::zuno::audio::ProbeNeeds::Codec);
        // A damaged file may fail or succeed, as long as both probes agree; when both fail there
        // is no codec to compare.
        ASSERT_EQ(full.has_value(), codec.has_value());
        if (full) {
            EXPECT_EQ(codec->codec, full->codec);
        }
    }
}

TEST_F(ReadMediaFileTest, FilesThatCannotBeReadFailWithTheirStep) {
    zuno::testing::TempFolder bad("zuno-media-bad");
    // Opening the stream creates the file, and nothing is written: it stays at zero bytes.
    std::ofstream(bad / "empty.mp3").flush();
    // The fixed seed keeps the noise the same from run to run, so the outcome cannot change by
    // chance.
    std::mt19937 random(7);
    std::string noise(64 * 1024, '\0');
    for (char& c : noise) {
        c = static_cast<char>(random());
    }
    std::ofstream(bad / "noise.flac", std::ios::binary) << noise;
    std::ofstream(bad / "notes.xyz") << "plain text, no audio at all\n";
    // The target is a good FLAC file that the suite reads elsewhere, so the link itself must be
    // the reason for the failure.
    stdfs::create_symlink(file("rows/a.flac"), bad / "link.flac");
    // Opening a FIFO for reading normally waits until a writer comes. There is none here, so a
    // reader that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((bad / "x.mp3").c_str(), 0644), 0);
    stdfs::create_directory(bad / "folder.mp3");

    struct Row {
        std::string name;
        std::string code;
        std::string message;
        std::string reason;
    };
    // The code tells the step that failed: ERROR_OPEN_FILE when the path is no regular file or
    // does not exist, ERROR_PARSE_METADATA when the file was opened but gave no usable audio data.
    const std::vector<Row> rows = {
        {"empty.mp3", "ERROR_PARSE_METADATA",
         "Could not parse audio metadata: ", "no audio in a valid MPEG file is a failed parse"},
        {"noise.flac", "ERROR_PARSE_METADATA",
         "Could not parse audio metadata: ", "TagLib refuses random bytes"},
        {"notes.xyz", "ERROR_PARSE_METADATA",
         "Could not parse audio metadata: ", "neither the name nor the content is known"},
        {"link.flac", "ERROR_OPEN_FILE", "Could not open audio file at: ", "a link is refused"},
        {"x.mp3", "ERROR_OPEN_FILE",
         "Could not open audio file at: ", "a FIFO is refused at once, never opened for reading"},
        {"folder.mp3", "ERROR_OPEN_FILE", "Could not open audio file at: ", "not a file"},
        {"missing.mp3", "ERROR_OPEN_FILE", "Could not open audio file at: ", "no such file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name + ": " + row.reason);
        const auto media = read_media_file(bad / row.name, kSeparators);
        ASSERT_FALSE(media.has_value());
        EXPECT_EQ(media.error().code(), row.code);
        // The whole text is compared: the fixed part of the message is followed directly by the
        // path as it was passed in.
        EXPECT_EQ(media.error().message(), row.message + (bad / row.name).string());
        EXPECT_EQ(media.error().severity(), domain::Severity::Warning);
        EXPECT_NE(media.error().source(), nullptr);
    }
}

TEST_F(ReadMediaFileTest, ASmallBudgetFailsWithTheBudgetAsSource) {
    // The ID3v2 tag alone is larger than the budget.
    const auto media = read_media_file_with_budget(file("sylt/ms.mp3"), kSeparators, 64);
    ASSERT_FALSE(media.has_value());
    // The code is the same as for a damaged file. What tells a spent budget apart is the source
    // chain, which has to carry the stream's error through the tag reader.
    EXPECT_EQ(media.error().code(), "ERROR_PARSE_METADATA");
    EXPECT_EQ(media.error().source_chain_text(), "tag read budget exhausted");
    // A budget that is just enough reads the file.
    EXPECT_TRUE(read_media_file_with_budget(file("sylt/ms.mp3"), kSeparators,
                                            stdfs::file_size(file("sylt/ms.mp3")) + 8'192)
                    .has_value());
}

TEST_F(ReadMediaFileTest, SynchronisedLyricsComeOnlyFromMpegFilesInMilliseconds) {
    struct Row {
        std::string file;
        std::optional<std::string> embedded;
        std::string reason;
    };
    // The lines were written with 1000 and 2500 ms, which become [00:01.00] and [00:02.50]. The
    // other three files have no plain lyrics, so a refused frame leaves nothing to fall back to.
    const std::vector<Row> rows = {
        {"sylt/ms.mp3", "[00:01.00]first line\n[00:02.50]second line\n",
         "timed in milliseconds, lyrics: before the plain USLT text"},
        {"sylt/frames.mp3", std::nullopt, "MPEG-frame stamps are not taken"},
        {"sylt/chords.mp3", std::nullopt, "chords are no lyrics"},
        {"sylt/a.wav", std::nullopt, "a WAV file's frames are never asked"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file + ": " + row.reason);
        const ScannedMedia media = read_ok(row.file);
        // Starts out absent, so a file without an embedded entry compares equal to nullopt;
        // entries from other sources are passed over.
        std::optional<std::string> embedded;
        for (const auto& entry : media.lyrics) {
            if (entry.source == domain::LyricsSource::Embedded) {
                embedded = entry.content;
            }
        }
        EXPECT_EQ(embedded, row.embedded);
    }
}

TEST_F(ReadMediaFileTest, PopularimeterFramesGiveTheRating) {
    EXPECT_EQ(read_ok("popm/rated.mp3").extras.rating, 8);  // 196 of 255: four stars
    // An e-mail of 256 bytes or more has no NUL in its first 256 bytes.
    EXPECT_EQ(read_ok("popm/long-mail.mp3").extras.rating, std::nullopt);
}

TEST_F(ReadMediaFileTest, PopularimeterFrameWithoutNulGivesNoRating) {
    // This file has no tag of its own, so the hand-made one in front is the tag that gets read.
    std::ifstream in(file("popm/untagged.mp3"), std::ios::binary);
    const std::string audio((std::istreambuf_iterator<char>(in)), {});
    zuno::testing::TempFolder hand("zuno-media-popm");
    std::ofstream(hand / "no-nul.mp3", std::ios::binary)
        << with_popm_frame(audio, "mail-without-a-nul-and-no-rating");
    // The data are the e-mail, its closing NUL, the rating C4, which is 196, and a four-byte play
    // counter: 3 + 1 + 1 + 4 = 9 bytes. The length is given because of the NUL bytes.
    std::ofstream(hand / "well-formed.mp3", std::ios::binary)
        << with_popm_frame(audio, std::string("a@b\0\xC4\0\0\0\0", 9));
    // The well-formed file is the control: it shows that a tag built by with_popm_frame is
    // readable, so the absent rating below comes from the missing NUL and not from a bad tag.
    EXPECT_EQ(read_ok_at(hand / "well-formed.mp3").extras.rating, 8);
    EXPECT_EQ(read_ok_at(hand / "no-nul.mp3").extras.rating, std::nullopt);
}

// Large pictures, for this test alone.
TEST_F(ReadMediaFileTest, PictureLimits) {
    const auto picture = [](int type, std::size_t bytes) {
        return json{{"type", type}, {"bytes", bytes}};
    };
    // A file set under its own name, so the other tests do not have to make or wait for these
    // large files.
    const stdfs::path big =
        zuno::testing::shared_audio_files(
            "read-media-large-pictures",
            json::array(
                {{{"out", "over-and-back.mp3"},
                  {"base", "mp3"},
                  {"pictures", {picture(3, 25 * kMiB), picture(4, kMiB)}}},
                 {{"out", "lone.m4a"}, {"base", "mp4-aac"}, {"pictures", {picture(3, 25 * kMiB)}}},
                 {{"out", "at-limit.mp3"},
                  {"base", "mp3"},
                  {"tags", {{"title", "After"}, {"albumartist", "Kept Band"}}},
                  {"lyrics", "kept words"},
                  {"pictures", {picture(3, 20 * kMiB), picture(4, 2 * kMiB)}}}}))
            .folder;

    const ScannedMedia back = read_ok_at(big / "over-and-back.mp3");
    // A front cover that is too large must not end the search: the back cover behind it in the tag
    // is still taken.
    ASSERT_TRUE(back.cover_image.has_value());
    EXPECT_EQ(back.cover_image->size(), kMiB) << "the back cover, the front being too large";

    // Set up after the first file was read, so the count below concerns lone.m4a alone.
    zuno::testing::ScopedRecordingSink sink(domain::log::Level::Warn);
    const ScannedMedia lone = read_ok_at(big / "lone.m4a");
    EXPECT_FALSE(lone.cover_image.has_value());
    int warnings = 0;
    for (const auto& record : sink->records()) {
        // The comparison adds 1 for a matching record and 0 otherwise; warnings with another text
        // do not disturb the count.
        warnings += record.message == "Embedded pictures over the size limit, ignoring them";
    }
    EXPECT_EQ(warnings, 1);

    // A 20 MiB cover is within the limit, and the frames after the pictures in the tag are
    // all read: TagLib's one read of the whole tag was answered whole.
    const ScannedMedia limit = read_ok_at(big / "at-limit.mp3");
    ASSERT_TRUE(limit.cover_image.has_value());
    // Exactly 20 MiB is accepted, so the limit itself is still allowed. The back cover makes the
    // tag larger than 20 MiB in total, which shows that the pictures are not measured together.
    EXPECT_EQ(limit.cover_image->size(), 20 * kMiB);
    EXPECT_EQ(limit.album_artist, "Kept Band");
    // front() must not be called on an empty list, so the test stops here if the lyrics were lost.
    ASSERT_FALSE(limit.lyrics.empty());
    EXPECT_EQ(limit.lyrics.front().content, "kept words");
}

}  // namespace
}  // namespace zuno::core::mediascan
