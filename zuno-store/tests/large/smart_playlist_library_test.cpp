// Generated smart-rule documents on the 100,000-track library: the ids the store answers (a
// window of 10,000 from the start) are the reference's, in order, for every document.
#include <gtest/gtest.h>

#include "smart_documents.hpp"
#include "smart_reference.hpp"
#include "store_test_support.hpp"
#include "zuno/store/smart_playlists.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

// The library's newest additions are from December 2025.
constexpr std::int64_t kNow = 1'766'000'000'000;

TEST(SmartPlaylistLibrary, GeneratedDocumentsMatchTheReferenceInOrder) {
    const auto path = zuno::testing::track_library_path();
    auto db = testing::connect(path, sqlite::OpenMode::ReadOnly);
    const auto facts = testing::read_track_facts(db);
    ASSERT_GT(facts.size(), 99'000u);
    auto opened = open_store(path);
    ASSERT_TRUE(opened) << opened.error().debug();
    const testing::SmartReference reference(facts, kNow);
    testing::SmartDocuments documents(facts, kNow, 100'000);
    for (int i = 0; i < 60; ++i) {
        const auto doc = documents.next();
        auto ids = smart_playlist_track_ids(*opened->store.reader, doc, 0, kSmartIdsWindowMax,
                                            [] { return kNow; });
        ASSERT_TRUE(ids) << ids.error().debug();
        auto want = reference.ids(doc);
        if (want.size() > static_cast<std::size_t>(kSmartIdsWindowMax))
            want.resize(static_cast<std::size_t>(kSmartIdsWindowMax));
        ASSERT_EQ(*ids, want) << domain::wire::write_json(doc);
    }
    close_store_pools(opened->store);
}

}  // namespace
}  // namespace zuno::store
