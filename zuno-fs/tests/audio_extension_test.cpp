/*
 * Checks is_supported_audio_extension against a table of paths, none of which is created on disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "zuno/fs/audio_extension.hpp"

namespace zuno::fs {
namespace {

// The literal with \xFF is written in two pieces because a hex escape takes in every hex digit
// that follows; "a" and "c" are hex digits and would become part of it.
TEST(SupportedAudioExtension, OneTableOfNames) {
    const struct {
        std::string path;
        bool supported;
        const char* reason;
    } cases[] = {
        {"song.MP3", true, "lower-cased before the look-up"},
        {"/music/a/song.Flac", true, "only the last component counts"},
        {"song.WV", true, "the shortest extension"},
        {"/music/live.2001/song.opus", true, "a dot in a folder name is not the extension"},
        {"song.mp4", false, "a video container is not in the list"},
        {"song.wma", false, "not a supported format"},
        {"/music/song", false, "no dot"},
        {".mp3", false, "a leading dot starts a hidden name, not an extension"},
        {"/music/..", false, "the last component is .."},
        {"/music/album.flac/", false, "a trailing slash leaves no last component"},
        {"song.fl\xFF"
         "ac",
         false, "an extension that is not valid UTF-8"},
        {"song.mp3.part", false, "only the text after the last dot"},
    };
    for (const auto& c : cases) {
        // Prints the path and the reason, since one loop serves all rows.
        EXPECT_EQ(is_supported_audio_extension(c.path), c.supported) << c.path << ": " << c.reason;
    }
}

}  // namespace
}  // namespace zuno::fs
