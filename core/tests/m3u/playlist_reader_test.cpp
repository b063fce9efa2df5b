/*
 * Feeds real files, written through a FixtureFolder, to the playlist reader and checks the
 * expected value it returns. A good file must give entries plus the legacy-encoding flag, and a
 * bad one an error whose message, code, severity and source are pinned. The last case swaps in a
 * parser that throws, through read_playlist_file_with, to show that the exception becomes an
 * ordinary error and is logged.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <stdexcept>
#include <string>

#include "librarysync/fixture_folder.hpp"
#include "m3u/playlist_reader_seam.hpp"
#include "zuno/core/m3u/playlist_reader.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::m3u {
namespace {

namespace fs = std::filesystem;

TEST(PlaylistReader, ReadsAPlaylistFile) {
    fixtures::FixtureFolder dir;
    // The lone byte E9 is not valid UTF-8, so the artist comes back as U+00E9 only if the reader
    // falls back to a legacy encoding, which the flag then reports.
    const auto path =
        dir.write("mix.m3u", "#EXTM3U\r\n#EXTINF:61,Beyonc\xE9 - Halo\r\nhalo.mp3\r\n");
    const auto read = read_playlist_file(path);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->entries.size(), 1u);
    EXPECT_EQ(read->entries[0].artist, "Beyonc\u00E9");
    EXPECT_TRUE(read->legacy_encoding);
}

TEST(PlaylistReader, EveryFailureIsTheInvalidPlaylistError) {
    fixtures::FixtureFolder dir;
    // The length 7 is needed: built from the literal alone, the string would stop at the zero byte
    // and hold just the 6 bytes of a good playlist.
    const auto not_text = dir.write("zero.m3u", std::string("a.mp3\n\0", 7));
    const auto empty = dir.write("empty.m3u", "#EXTM3U\n# nothing\n");
    const auto target = dir.write("real.m3u", "a.mp3\n");
    // The target is a good playlist, so the refusal can come only from the link itself.
    fs::create_symlink(target, dir.root() / "link.m3u");
    fs::create_directories(dir.root() / "folder.m3u");
    const auto huge = dir.write("huge.m3u", "");
    // Grows the file to one byte over the limit without writing it out. The added bytes read as
    // zeros, so the "Could not read" message also shows that size is judged before content.
    ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(kMaxPlaylistFileBytes + 1)), 0);

    const struct {
        fs::path path;
        std::string message;
        const char* reason;
    } cases[] = {
        {dir.root() / "missing.m3u", "Could not read the playlist file", "no such file"},
        {dir.root() / "folder.m3u", "Could not read the playlist file", "a folder"},
        {dir.root() / "link.m3u", "Could not read the playlist file", "a symbolic link"},
        {huge, "Could not read the playlist file", "over 32 MiB"},
        {not_text, "The file is not a usable playlist", "a zero byte"},
        {empty, "The file is not a usable playlist", "no entries"},
    };
    for (const auto& c : cases) {
        const auto read = read_playlist_file(c.path);
        ASSERT_FALSE(read.has_value()) << c.reason;
        EXPECT_EQ(read.error().code(), "PLAYLIST_FILE_INVALID") << c.reason;
        EXPECT_EQ(read.error().severity(), domain::Severity::Warning) << c.reason;
        EXPECT_EQ(read.error().message(), c.message) << c.reason;
        EXPECT_FALSE(read.error().context().has_value()) << c.reason;
        ASSERT_NE(read.error().source(), nullptr) << c.reason;
    }
    EXPECT_EQ(read_playlist_file(not_text).error().source()->text(),
              "the file is not a text playlist");
    EXPECT_EQ(read_playlist_file(empty).error().source()->text(), "the playlist has no entries");
}

TEST(PlaylistReader, ParserThrowIsContained) {
    fixtures::FixtureFolder dir;
    const auto path = dir.write("a.m3u", "a.mp3\n");
    // The sink must be in place before the read, or the log message would be missed.
    zuno::testing::ScopedRecordingSink sink;
    const auto read = read_playlist_file_with(
        path,
        [](std::string_view) -> std::expected<domain::m3u::M3uPlaylist, domain::m3u::M3uError> {
            throw std::runtime_error("parser broke");
        });
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().message(), "The playlist parser failed");
    EXPECT_EQ(read.error().source()->text(), "panicked: parser broke");
    EXPECT_TRUE(
        sink->has_message("A parser or decoder panicked on a file; the panic was contained"));
}

}  // namespace
}  // namespace zuno::core::m3u
