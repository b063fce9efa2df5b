/*
 * Follows one cover from the store through the asset request handler to the thumbnail file on
 * disk. The cover has to be stored first, because its hash forms the request path and also names
 * the folder where the thumbnails are kept. Covers, handler state and test share the same folders,
 * so files written by a request can be checked directly.
 */
#include <gtest/gtest.h>

#include "assets/zuno_scheme/stored_cover_thumbnails.hpp"
#include "assets/zuno_scheme/zuno_scheme_handler.hpp"
#include "picture_fixtures.hpp"
#include "zuno/core/covers/decode_image.hpp"

namespace zuno::core::covers {
namespace {

using assets::SchemeRequest;

TEST(CoverScheme, StoredCoversAreServedAsCachedThumbnails) {
    zuno::testing::TempFolder root{"zuno-cover-scheme"};
    auto folders = std::make_shared<ipc::AppFolders>();
    folders->local = root / "local";
    folders->covers = folders->local / "covers";
    auto covers = std::make_shared<Covers>(folders);
    testing::PictureMaker make;
    auto stored =
        covers->store_cover_art(make.make("c.png", "testsrc2=s=300x200"), CoverSource::Embedded);
    ASSERT_TRUE(stored);

    assets::ZunoSchemeState state;
    state.folders = {root / "config", folders->local, folders->local};
    state.covers = std::make_shared<assets::StoredCoverThumbnails>(covers);
    // The hash already ends in the picture's extension, so the path needs nothing added. The query
    // asks for a side of 64.
    const SchemeRequest request{"GET", "/cover/" + stored->hash, "s=64"};
    auto first = assets::handle_asset_request(state, request);
    ASSERT_EQ(first.status, 200);
    // The headers are compared as a list, so their order counts as well as their values.
    EXPECT_EQ(first.headers, (std::vector<std::pair<std::string, std::string>>{
                                 {"content-type", "image/jpeg"},
                                 {"cache-control", "public, max-age=31536000, immutable"},
                                 {"x-content-type-options", "nosniff"},
                                 {"access-control-allow-origin", "*"}}));
    auto picture = decode_image_limited(first.body, COVER_IMAGE_LIMITS);
    ASSERT_TRUE(picture);
    // A 300 x 200 picture comes back as 64 x 64: the thumbnail is square whatever the shape of the
    // cover.
    EXPECT_EQ(picture->width, 64u);
    EXPECT_EQ(picture->height, 64u);

    // The folder is named by the 32 hexadecimal digits alone, without the extension that ends the
    // hash.
    const auto cached = folders->covers / stored->hash.substr(0, 32) / "64.jpg";
    ASSERT_TRUE(std::filesystem::is_regular_file(cached));
    EXPECT_EQ(testing::read_bytes(cached), first.body);
    auto second = assets::handle_asset_request(state, request);
    EXPECT_EQ(second.status, 200);
    EXPECT_EQ(second.body, first.body);

    // A size not requested before, so 512.jpg can only come from this HEAD request.
    auto head = assets::handle_asset_request(state, {"HEAD", request.path, "s=512"});
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.empty());
    EXPECT_TRUE(std::filesystem::exists(cached.parent_path() / "512.jpg"))
        << "HEAD still makes the thumbnail";
}

}  // namespace
}  // namespace zuno::core::covers
