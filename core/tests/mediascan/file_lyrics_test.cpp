// Lyrics found with a file: SYLT frames as LRC text, the embedded fall-back, and sidecar files
// in a real folder (candidates, the stamp, the reading rules).
#include <gtest/gtest.h>

#include <stdexcept>

#include "librarysync/fixture_folder.hpp"
#include "zuno/core/mediascan/chosen_tag.hpp"
#include "zuno/core/mediascan/lyrics/file_lyrics.hpp"
#include "zuno/core/mediascan/lyrics/sidecar_lyrics.hpp"
#include "zuno/core/mediascan/lyrics/sylt_lyrics.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/repeated_text.hpp"

namespace zuno::core::mediascan::lyrics {
namespace {

namespace stdfs = std::filesystem;
using fixtures::FixtureFolder;
using taglib::ContainerKind;
using taglib::SyltContentType;
using taglib::SyltEntry;
using taglib::SyltFrame;
using taglib::SyltTimestampFormat;
using taglib::Tag;
using taglib::TagItem;
using taglib::TagKey;
using taglib::TagType;
using taglib::TagView;
using taglib::TagViewData;
using zuno::testing::repeated_text;
using zuno::testing::ScopedRecordingSink;

TEST(SyltToLrc, TimeTagsAndLines) {
    // Hundredths are cut, not rounded, and the minute limit leaves the seconds alone:
    // 4,294,967,295 ms is 71,582 minutes and 47.295 s, which gives [999:47.29].
    const struct {
        const char* reason;
        std::vector<SyltEntry> entries;
        std::string lrc;
    } cases[] = {
        {"two entries",
         {{5'000, "Hello"}, {61'230, "World"}},
         "[00:05.00]Hello\n[01:01.23]World\n"},
        {"sorted by time, equal times keep frame order",
         {{2'000, "b"}, {1'000, "a1"}, {1'000, "a2"}},
         "[00:01.00]a1\n[00:01.00]a2\n[00:02.00]b\n"},
        {"an entry over two lines is one line", {{0, " one\r\ntwo \n"}}, "[00:00.00]one two\n"},
        {"a blank entry keeps its time tag", {{10, "  "}}, "[00:00.01]\n"},
        {"minutes stop at 999", {{4'294'967'295u, "late"}}, "[999:47.29]late\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sylt_to_lrc(c.entries), c.lrc) << c.reason;
    }

    // A line is "[00:00.00]x" and a newline, 12 bytes, so 20,000 of them take 240,000 bytes. The
    // text limit is far off and the entry limit alone does the cutting.
    const std::vector<SyltEntry> many(25'000, SyltEntry{0, "x"});
    const std::string lrc = sylt_to_lrc(many);
    EXPECT_EQ(std::count(lrc.begin(), lrc.end(), '\n'), 20'000) << "at most 20,000 entries";

    // Each line takes 600,011 bytes. After the first the text is still below the limit, so the
    // second is written whole and brings it to 1,200,022; the third is dropped. The result may
    // therefore be longer than the limit, but no line is cut in the middle.
    const std::vector<SyltEntry> long_lines(3, SyltEntry{0, repeated_text("w", 600'000)});
    const std::string cut = sylt_to_lrc(long_lines);
    EXPECT_EQ(std::count(cut.begin(), cut.end(), '\n'), 2)
        << "writing stops once the text is past 1,048,575 bytes";
}

SyltFrame frame(std::vector<SyltEntry> entries) {
    SyltFrame f;
    // A size far below kMaxSyltFrameBytes, so a frame is not refused for its size unless a test
    // raises it. Fields not set here keep their defaults, and a test alters the one its case is
    // about.
    f.data_bytes = 100;
    f.entries = std::move(entries);
    return f;
}

TagViewData mpeg_view(std::vector<SyltFrame> frames, std::string lyrics_item = "") {
    TagViewData view;
    view.kind = ContainerKind::Mpeg;
    view.all_tags.push_back(Tag{TagType::Id3v2, {}, {}});
    // An empty argument means no lyrics item at all, which is not the same as an item with empty
    // text. The ID3v2 tag itself is there either way.
    if (!lyrics_item.empty()) {
        view.all_tags[0].items.push_back(TagItem::text(TagKey::Lyrics, lyrics_item));
    }
    view.sylt = std::move(frames);
    return view;
}

TEST(EmbeddedLyrics, SyltFramesThatCarryWords) {
    SyltFrame mpeg_frames = frame({{1, "frames"}});
    mpeg_frames.format = SyltTimestampFormat::MpegFrames;
    SyltFrame chords = frame({{1, "Am"}});
    chords.content = SyltContentType::Chord;
    SyltFrame huge = frame({{1, "huge"}});
    // One byte past the limit, the smallest size that must be refused.
    huge.data_bytes = kMaxSyltFrameBytes + 1;
    SyltFrame broken = frame({});
    broken.parsed = false;
    // As sylt_to_lrc keeps the time tag of a blank entry, this frame would give bare time tags and
    // hide the lyrics item; it has to be refused as a whole.
    SyltFrame blank = frame({{1, " "}, {2, ""}});
    SyltFrame transcription = frame({{2'500, "kept"}});
    transcription.content = SyltContentType::TextTranscription;
    SyltFrame later = frame({{1, "later"}});

    // The five unusable frames stand before the good one and another good one after it, so the
    // result shows both that refused frames do not end the search and that the search stops at the
    // first match.
    const auto view = mpeg_view({mpeg_frames, chords, huge, broken, blank, transcription, later},
                                "unsynced words");
    EXPECT_EQ(embedded_lyrics_text(view, chosen_tag(view), "/m/a.mp3"), "[00:02.50]kept\n")
        << "MPEG-frame stamps, chords, frames over 1 MiB, unparsed and all-blank frames are "
           "passed over; the first accepted one wins over the lyrics item";

    const auto unsynced = mpeg_view({mpeg_frames, blank}, "unsynced words");
    EXPECT_EQ(embedded_lyrics_text(unsynced, chosen_tag(unsynced), "/m/a.mp3"), "unsynced words");

    // The frame and the item are of the same sort as before; the changed kind is what turns the
    // synced text off.
    auto wav = mpeg_view({later}, "wav words");
    wav.kind = ContainerKind::Wav;
    EXPECT_EQ(embedded_lyrics_text(wav, chosen_tag(wav), "/m/a.wav"), "wav words")
        << "a WAV file's ID3v2 chunk gives no synced lyrics";

    // No frame and no item gives nullopt, while the empty item below gives an empty string:
    // callers can tell missing lyrics from empty ones.
    const auto none = mpeg_view({});
    EXPECT_EQ(embedded_lyrics_text(none, chosen_tag(none), "/m/a.mp3"), std::nullopt);

    TagViewData flac;
    flac.kind = ContainerKind::Flac;
    flac.all_tags.push_back(Tag{TagType::VorbisComments, {TagItem::text(TagKey::Lyrics, "")}, {}});
    EXPECT_EQ(embedded_lyrics_text(flac, chosen_tag(flac), "/m/a.flac"), "")
        << "an empty lyrics item gives an empty text";
}

// A view whose synced frames cannot be read. It reports Mpeg so that the frames are asked for at
// all, and its tag carries plain lyrics so that there is something to fall back to.
class ThrowingSyltView final : public TagView {
  public:
    ContainerKind container() const override { return ContainerKind::Mpeg; }
    std::span<const Tag> tags() const override { return tags_; }
    std::vector<SyltFrame> mpeg_sylt_frames() const override {
        throw std::runtime_error("bad SYLT frame");
    }

  private:
    // A member, because tags() hands out a span into it: the span is valid as long as the view
    // lives.
    std::vector<Tag> tags_{Tag{TagType::Id3v2, {TagItem::text(TagKey::Lyrics, "plain")}, {}}};
};

TEST(EmbeddedLyrics, AThrowingFrameReaderCostsOnlyTheSyncedText) {
    // The sink has to exist before the call, or the warning would be missed.
    ScopedRecordingSink sink;
    const ThrowingSyltView view;
    EXPECT_EQ(embedded_lyrics_text(view, chosen_tag(view), "/m/a.mp3"), "plain");
    // Kept in one local so that the iterators below belong to the same container and stay valid
    // while the warning is checked.
    const auto records = sink->records();
    const auto warning = std::find_if(records.begin(), records.end(), [](const auto& r) {
        return r.message == "A synced-lyrics frame panicked the tag parser";
    });
    ASSERT_NE(warning, records.end());
    EXPECT_EQ(warning->level, domain::log::Level::Warn);
    EXPECT_EQ(warning->target, "zuno_lib::mediascan::lyrics");
    // Fields are checked by position: the exception's text first, then the path of the audio file.
    EXPECT_EQ(std::get<std::string>(warning->fields[0].value), "bad SYLT frame");
    EXPECT_EQ(std::get<std::string>(warning->fields[1].value), "/m/a.mp3");
}

TEST(SidecarLyrics, SidecarFileNames) {
    // Upper case is accepted, but the extension must match as a whole: lrcx begins with lrc and is
    // still refused.
    const struct {
        const char* reason;
        const char* path;
        bool sidecar;
    } cases[] = {
        {"an extension in upper case", "/music/a.LRC", true},
        {"only the part after the last dot counts", "/music/a.b.txt", true},
        {"the only dot is the first character", "/music/.lrc", false},
        {"a backup of a sidecar", "/music/a.lrc.bak", false},
        {"four characters, not three", "/music/song.lrcx", false},
        {"no extension", "/music/song", false},
        {"no file name", "/music/", false},
        {"the parent folder", "/music/..", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_lyrics_sidecar_path(c.path), c.sidecar) << c.reason;
    }
}

TEST(SidecarLyrics, CandidatesInOrder) {
    // The position in this list is the candidate_index of a hit: 0 and 1 are the .lrc names, 2 and
    // 3 the .txt names, each beside the audio file first and then in the lyrics folder. The names
    // are lower-cased, folders included, so they serve for comparing and need not exist on disk in
    // this spelling.
    const auto candidates = sidecar_lyrics_candidates("/Music/Album/01 Intro.flac");
    ASSERT_TRUE(candidates.has_value());
    EXPECT_EQ(*candidates, (std::array<std::string, 4>{
                               "/music/album/01 intro.lrc", "/music/album/lyrics/01 intro.lrc",
                               "/music/album/01 intro.txt", "/music/album/lyrics/01 intro.txt"}));
    EXPECT_EQ(sidecar_lyrics_candidates("/M/\u00C9T\u00C9.mp3")->front(), "/m/\u00E9t\u00E9.lrc")
        << "full Unicode lower case";
    // Just the last dot and what follows are cut: the stem is "song." with its dot, and adding
    // .lrc gives two dots again.
    EXPECT_EQ(sidecar_lyrics_candidates("/M/song..flac")->front(), "/m/song..lrc");
    EXPECT_EQ(sidecar_lyrics_candidates("/M/.flac")->front(), "/m/.flac.lrc")
        << "a name whose only dot is its first character is its own stem";
    EXPECT_EQ(sidecar_lyrics_candidates("song.flac"), std::nullopt) << "no parent folder";
    EXPECT_EQ(sidecar_lyrics_candidates("/M/"), std::nullopt) << "no file name";
    EXPECT_EQ(sidecar_lyrics_candidates("/M/.."), std::nullopt);
}

TEST(SidecarLyrics, StampIsFnv1aOfTheHits) {
    // Values computed apart from this code (FNV-1a 64 over the little-endian fields, >> 1).
    const std::vector<SidecarLyricsFile> one{{"/a.lrc", 0, 1'700'000'000'000, 12}};
    // The fields are path, candidate index, modification time in milliseconds and size. The
    // expected values are literals, so a change in field order or width shows up here. The shift
    // leaves 63 bits, which fit a signed 64-bit number.
    EXPECT_EQ(lyrics_stamp(one), 8'239'469'482'689'979'022);
    const std::vector<SidecarLyricsFile> two{{"/a.lrc", 0, 1'700'000'000'000, 12},
                                             {"/lyrics/a.txt", 3, 1'600'000'000'000, 40}};
    EXPECT_EQ(lyrics_stamp(two), 9'201'798'783'277'536'831);
    // No hits gives 0, not the hash of empty input, which would be the shifted FNV start value.
    EXPECT_EQ(lyrics_stamp({}), 0);
}

TEST(SidecarLyrics, TheFirstCandidateWinsAndTheStampCoversAll) {
    FixtureFolder dir;
    const auto audio = dir.write("Album/Song.flac", "audio");
    // The extension here and the folder and stem below differ in case from the lower-cased
    // candidates, yet both files must be found.
    const auto lrc = dir.write("Album/Song.LRC", "[00:01.00]beside\n");
    const auto txt = dir.write("Album/Lyrics/song.txt", "in the folder");
    // Same folder and extension but another stem, so it must stay out of the hits and out of the
    // stamp.
    dir.write("Album/Other.lrc", "another song's");
    // Fixed times replace those of the writing, since the stamp and the sidecar entry are compared
    // with exact values.
    FixtureFolder::set_mtime_ms(lrc, 1'700'000'000'000);
    FixtureFolder::set_mtime_ms(txt, 1'600'000'000'000);

    const auto hits = find_sidecar_lyrics(audio);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].path, lrc) << "the real path as listed";
    EXPECT_EQ(hits[0].candidate_index, 0u);
    EXPECT_EQ(hits[1].path, txt);
    EXPECT_EQ(hits[1].candidate_index, 3u) << "a Lyrics folder in any case";

    TagViewData view;
    view.kind = ContainerKind::Flac;
    view.all_tags.push_back(
        Tag{TagType::VorbisComments, {TagItem::text(TagKey::Lyrics, "embedded")}, {}});
    const FileLyrics found = read_file_lyrics(view, chosen_tag(view), audio);
    ASSERT_EQ(found.lyrics.size(), 2u);
    // The embedded text comes first and has no time; the sidecar entry carries its file's
    // modification time.
    EXPECT_EQ(found.lyrics[0],
              (domain::LyricsCandidate{domain::LyricsSource::Embedded, "embedded", std::nullopt}));
    EXPECT_EQ(found.lyrics[1], (domain::LyricsCandidate{domain::LyricsSource::Sidecar,
                                                        "[00:01.00]beside\n", 1'700'000'000'000}));
    // The last number is the size in bytes: "[00:01.00]beside" and its newline are 10 + 6 + 1 =
    // 17, "in the folder" is 13.
    const std::vector<SidecarLyricsFile> expected{{lrc, 0, 1'700'000'000'000, 17},
                                                  {txt, 3, 1'600'000'000'000, 13}};
    EXPECT_EQ(found.stamp, lyrics_stamp(expected)) << "both matches are in the stamp";

    // One millisecond is enough, so the stamp must be built from the time at full millisecond
    // precision.
    FixtureFolder::set_mtime_ms(txt, 1'600'000'000'001);
    EXPECT_NE(read_file_lyrics(view, chosen_tag(view), audio).stamp, found.stamp)
        << "touching an unused sidecar changes the stamp";
    // With both matches gone the stamp falls back to 0, although Other.lrc is still in the folder.
    stdfs::remove(lrc);
    stdfs::remove(txt);
    EXPECT_EQ(read_file_lyrics(view, chosen_tag(view), audio).stamp, 0);
}

TEST(SidecarLyrics, UnusableSidecarsArePassedOver) {
    // In UTF-8 the byte E9 opens a three-byte sequence, and the space after it cannot continue
    // one, so the first text is invalid.
    const struct {
        const char* reason;
        std::string first;  // Song.lrc
        bool warned;
    } cases[] = {
        {"a Windows-1252 text is not UTF-8", "caf\xE9 lyrics", true},
        {"a blank file is skipped silently", " \n\t ", false},
        {"a 2 MB file is refused", repeated_text("x", 2'000'000), true},
    };
    for (const auto& c : cases) {
        // A new folder per case, so no file of an earlier case can turn up as a match.
        FixtureFolder dir;
        const auto audio = dir.write("Song.flac", "audio");
        // Song.lrc is candidate 0 and Song.txt candidate 2: the broken file is tried first, and
        // refusing it must lead on to the next match instead of ending the search.
        const auto first = dir.write("Song.lrc", c.first);
        dir.write("Song.txt", "the next match");
        ScopedRecordingSink sink;
        const auto sidecar = read_sidecar_lyrics(find_sidecar_lyrics(audio));
        ASSERT_TRUE(sidecar.has_value()) << c.reason;
        EXPECT_EQ(sidecar->content, "the next match") << c.reason;
        const auto records = sink->records();
        // The exact count also proves that the blank file logs nothing; stopping here keeps
        // records[0] from being read when there is no record.
        ASSERT_EQ(records.size(), c.warned ? 1u : 0u) << c.reason;
        if (c.warned) {
            EXPECT_EQ(records[0].message, "Failed to read external lyrics file");
            EXPECT_EQ(records[0].level, domain::log::Level::Warn);
            EXPECT_EQ(std::get<std::string>(records[0].fields[0].value), first.string());
        }
    }
}

TEST(SidecarLyrics, ALinkIsNotTaken) {
    FixtureFolder dir;
    const auto audio = dir.write("Album/Song.flac", "audio");
    // The target exists and holds usable text, so a dangling link cannot be the reason for the
    // empty result.
    const auto target = dir.write("elsewhere.txt", "linked words");
    stdfs::create_symlink(target, dir.root() / "Album/Song.lrc");
    dir.write("real/Song.txt", "words in a linked folder");
    // If links were followed, Song.lrc would be candidate 0 and Song.txt in this folder candidate
    // 3, giving two hits.
    stdfs::create_directory_symlink(dir.root() / "real", dir.root() / "Album/lyrics");
    EXPECT_TRUE(find_sidecar_lyrics(audio).empty())
        << "neither a linked file nor a linked lyrics folder is listed";
}

}  // namespace
}  // namespace zuno::core::mediascan::lyrics
