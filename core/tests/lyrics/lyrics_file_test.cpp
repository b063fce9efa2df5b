// The check of a lyrics file the user picked, over real files in a temporary folder: which
// names pass before anything is opened, the size limit, folders and links, the encodings that
// are refused without a guess, and what is stored of the text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "zuno/core/lyrics/lyrics_file.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::lyrics {
namespace {

namespace stdfs = std::filesystem;
namespace refusal = lyrics_file_refusal;

// Two timed lines, so the parser finds the text synced.
constexpr std::string_view kSynced = "[00:01.00]Hello\n[00:02.00]world\n";

// "kind|content" of the row, or the refusal text.
std::string outcome_of(const LyricsFileResult& result) {
    // A refusal is returned as its bare text and a success as "kind|content", so one string
    // comparison covers both.
    if (!result) {
        return std::string(result.error());
    }
    // Checked here for all accepted results that pass through this helper: a picked file is stored
    // as the user's own text and carries no modification time.
    EXPECT_EQ(result->source, domain::LyricsSource::User);
    EXPECT_FALSE(result->file_mtime_ms.has_value());
    return std::string(store::stored_lyrics_kind_name(result->kind)) + "|" + result->content;
}

class LyricsFileCheck : public ::testing::Test {
  protected:
    // Binary mode keeps line ends and odd bytes exactly as given. The stream is a temporary that
    // closes at the end of its statement, so the file is complete when the path is returned.
    // Writing to a used name replaces the old content.
    stdfs::path write(const std::string& name, std::string_view bytes) {
        const auto path = folder_.path() / name;
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // GoogleTest builds a new fixture object for each test, so no test sees the files of another.
    zuno::testing::TempFolder folder_{"zuno-lyrics-file"};
};

TEST_F(LyricsFileCheck, TheNameIsJudgedBeforeTheFileIsOpened) {
    struct Row {
        std::string name;
        bool passes;
        const char* reason;
    };
    // What counts is the part after the last dot, without regard to case, provided that dot does
    // not start the name. In "..lrc" the last dot is the second character, so the name passes,
    // while ".lrc" has no extension at all.
    const std::vector<Row> rows = {
        {"Song.LRC", true, "the extension in capitals"},
        {"notes.TXT", true, "a text file in capitals"},
        {"mixed.Txt", true, "mixed case"},
        {"..lrc", true, "the last dot is not the first character"},
        {"notes.md", false, "another extension"},
        {"lyrics", false, "no extension"},
        {".lrc", false, "the only dot starts the name"},
        {"song.lrc.bak", false, "the last extension counts"},
        {"song.lrc2", false, "four bytes"},
        {"song.", false, "an empty extension"},
        {"song.l\xC3\xA9", false, "three bytes, but not lrc or txt"},
        {"song.\xFF\xFE\xFD", false, "three bytes that are not UTF-8"},
    };
    for (const auto& row : rows) {
        // The names are judged as paths only; none of these files exists at this point.
        EXPECT_EQ(has_lyrics_file_extension(folder_.path() / row.name), row.passes) << row.reason;
        if (!row.passes) {
            // Nothing is there: a file that was opened would be "could not read the file".
            EXPECT_EQ(outcome_of(read_lyrics_file(folder_.path() / "absent" / row.name)),
                      refusal::kWrongExtension)
                << row.reason;
        }
    }
    EXPECT_FALSE(has_lyrics_file_extension(folder_.path() / "x.lrc" / ".."))
        << "a path ending in .. names no file";
    EXPECT_FALSE(has_lyrics_file_extension(stdfs::path("dir.lrc/")))
        << "a path ending in a separator names no file";
    // The same capital extension on a real file: it is read and its content kept, so the check on
    // the name and the read agree.
    EXPECT_EQ(outcome_of(read_lyrics_file(write("Song.LRC", kSynced))),
              "synced|" + std::string(kSynced));
}

TEST_F(LyricsFileCheck, OnlyARegularFileUpToOneMebibyteIsRead) {
    // A text of exactly the limit, 1,048,576 bytes, so that a single added byte crosses it.
    std::string exact(kLyricsFileByteLimit, 'a');
    exact[kLyricsFileByteLimit - 1] = '\n';
    // A break at every 1,000th byte splits the text into short lines. One line of a mebibyte would
    // test the parser's handling of long lines rather than the size limit.
    for (std::size_t i = 1'000; i < exact.size(); i += 1'000) {
        exact[i] = '\n';  // lines the parser keeps whole
    }
    const auto fits = read_lyrics_file(write("fits.txt", exact));
    // An ASSERT, since the result is dereferenced next.
    ASSERT_TRUE(fits) << fits.error();
    EXPECT_EQ(fits->content.size(), kLyricsFileByteLimit) << "1,048,576 bytes are read whole";
    // The extra byte leads to a refusal, not to a text cut at the limit.
    EXPECT_EQ(outcome_of(read_lyrics_file(write("over.txt", exact + "b"))), refusal::kUnreadable)
        << "1,048,577 bytes are refused";

    // The name passes the extension check, so the refusal comes from the kind of entry found
    // there.
    stdfs::create_directory(folder_.path() / "folder.lrc");
    EXPECT_EQ(outcome_of(read_lyrics_file(folder_.path() / "folder.lrc")), refusal::kUnreadable)
        << "a folder named like a lyrics file";
    const auto good = write("good.lrc", kSynced);
    // The target is readable and valid, which leaves the link itself as the only ground for the
    // refusal.
    stdfs::create_symlink(good, folder_.path() / "link.lrc");
    EXPECT_EQ(outcome_of(read_lyrics_file(folder_.path() / "link.lrc")), refusal::kUnreadable)
        << "a link, even to a good file";
    // A missing file with an accepted name gives the read error, whereas the name test gets the
    // extension error for missing files with a wrong one.
    EXPECT_EQ(outcome_of(read_lyrics_file(folder_.path() / "missing.lrc")), refusal::kUnreadable);
}

TEST_F(LyricsFileCheck, OnlyUtf8IsReadAndItsByteOrderMarkIsDropped) {
    struct Row {
        std::string bytes;
        std::string outcome;
        const char* reason;
    };
    const std::string bom = "\xEF\xBB\xBF";
    // The UTF-16 strings contain NUL bytes, so their length of 8 is passed explicitly; without it
    // they would end at the first NUL. In "\0000" the octal escape takes three digits and the
    // fourth is the character 0. The mark alone leaves an empty text, which is refused as having
    // no lyrics, not as badly encoded.
    const std::vector<Row> rows = {
        {bom + "[00:01.00]Olá\n", "synced|[00:01.00]Olá\n", "the UTF-8 mark is stripped"},
        {bom + bom + "x\n", "plain|" + bom + "x\n", "only one mark is stripped"},
        {std::string("\xFF\xFE[\0000\0:\0", 8), std::string(refusal::kNotUtf8),
         "UTF-16 LE with its mark"},
        {std::string("\xFE\xFF\0[\0000\0:", 8), std::string(refusal::kNotUtf8),
         "UTF-16 BE with its mark"},
        {"Caf\xE9 \x93quoted\x94\n", std::string(refusal::kNotUtf8),
         "Windows-1252 with an accent and curly quotes: no guess"},
        {"ok\n\xC3", std::string(refusal::kNotUtf8), "a sequence cut at the end"},
        {bom, std::string(refusal::kNoLyrics), "the mark alone"},
    };
    for (const auto& row : rows) {
        // The file is called .lrc in all cases, also where plain text is expected: the content
        // decides the kind, not the extension.
        EXPECT_EQ(outcome_of(read_lyrics_file(write("enc.lrc", row.bytes))), row.outcome)
            << row.reason;
    }
}

TEST_F(LyricsFileCheck, TheTextIsStoredAsReadAndItsKindDecides) {
    struct Row {
        std::string text;
        std::string outcome;
        const char* reason;
    };
    // The stored text is the input byte for byte, while the kind comes from parsing it. Text made
    // only of blank lines or meta tags shows nothing and is refused, yet the same tags are kept
    // when a real line follows them. The NUL case passes its length of 4, as the literal would
    // otherwise end after the "a".
    const std::vector<Row> rows = {
        {"[00:01.00]a\r\n[00:02.00]b\r\n", "synced|[00:01.00]a\r\n[00:02.00]b\r\n", "CR LF kept"},
        {"one\rtwo\r", "plain|one\rtwo\r", "CR alone kept"},
        {"[ar:Band]\n[ti:Song]\n[offset:+200]\n  Line  \n\n",
         "plain|[ar:Band]\n[ti:Song]\n[offset:+200]\n  Line  \n\n", "tags and spacing kept"},
        {"[00:01.00]<00:01.00>Hel <00:01.50>lo\n", "word|[00:01.00]<00:01.00>Hel <00:01.50>lo\n",
         "word tags give word"},
        {std::string("a\0b\n", 4), "plain|" + std::string("a\0b\n", 4),
         "a NUL inside a line passes the parser's cleaning and is stored as read"},
        {"", std::string(refusal::kNoLyrics), "empty"},
        {"\n  \r\n\t\n", std::string(refusal::kNoLyrics), "only blank lines"},
        {"[ar:Band]\n[ti:Song]\n", std::string(refusal::kNoLyrics), "only meta tags"},
    };
    for (const auto& row : rows) {
        // Runs the text through the conversion directly and then through a real file, so that
        // reading from disk is shown to add or change nothing.
        EXPECT_EQ(outcome_of(lyrics_row_from_file_text(row.text)), row.outcome) << row.reason;
        EXPECT_EQ(outcome_of(read_lyrics_file(write("text.txt", row.text))), row.outcome)
            << row.reason << " (from a file)";
    }
}

}  // namespace
}  // namespace zuno::core::lyrics
