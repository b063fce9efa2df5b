// The URI list of a drop from another program turned into local paths.
#include <gtest/gtest.h>

#include "app/window/file_drop.hpp"

namespace zuno::core::app {
namespace {

TEST(DroppedLocalPaths, KeepsLocalFilesInOrderAndSkipsEverythingElse) {
    const std::vector<std::string> uris = {
        "file:///music/Song%20One.flac",  // escaped space
        "https://example.com/song.mp3",   // not a file
        "file://otherhost/music/b.mp3",   // a file of another machine
        "file://localhost/music/c.mp3",  "file:///music/%3Cb%3E%26amp%3B.mp3", "not a uri",
        "file:///music/Album",
    };
    EXPECT_EQ(dropped_local_paths(uris),
              (std::vector<std::filesystem::path>{"/music/Song One.flac", "/music/c.mp3",
                                                  "/music/<b>&amp;.mp3", "/music/Album"}));
}

}  // namespace
}  // namespace zuno::core::app
