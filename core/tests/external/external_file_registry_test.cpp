#include <gtest/gtest.h>

#include "zuno/core/external/external_file_registry.hpp"

namespace zuno::core::external {
namespace {

// Two admitted files, entered the way admission enters them: under the lock, each taking the
// id below the last one.
void admit_for_test(ExternalFileRegistry& registry, const std::filesystem::path& path,
                    const std::string& title) {
    registry.with_entries([&](auto& by_id, auto& by_path, std::int64_t& next_id) {
        const std::int64_t id = next_id - 1;
        next_id = id;
        domain::TrackRowDto row;
        row.id = id;
        row.title = title;
        by_path.emplace(path, id);
        by_id.emplace(id, OpenedFile{path, row, -6.5, 0.9, std::nullopt, std::nullopt});
        return id;
    });
}

TEST(ExternalFileRegistry, LooksUpAdmittedIdsAndNothingElse) {
    ExternalFileRegistry registry;
    EXPECT_FALSE(find_opened_file(registry, -1)) << "an empty registry knows no id";
    admit_for_test(registry, "/tmp/a.flac", "A");
    admit_for_test(registry, "/tmp/b.mp3", "B");

    EXPECT_EQ(find_opened_file(registry, -1), std::filesystem::path("/tmp/a.flac"));
    EXPECT_EQ(find_opened_file(registry, -2), std::filesystem::path("/tmp/b.mp3"));
    const struct {
        std::int64_t id;
        const char* reason;
    } unknown[] = {{-3, "never handed out"}, {0, "not an id"}, {1, "a library id"}};
    for (const auto& c : unknown) {
        EXPECT_FALSE(find_opened_file(registry, c.id)) << c.reason;
        EXPECT_FALSE(registry.find_row(c.id)) << c.reason;
    }

    auto row = registry.find_row(-2);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->id, -2);
    EXPECT_EQ(row->title, "B");
    // The copy is the caller's own: changing it leaves the registry's row as it was.
    row->title = "changed";
    EXPECT_EQ(registry.find_row(-2)->title, "B");
    const auto gain = registry.with_entries(
        [](const auto& by_id, const auto&, std::int64_t) { return by_id.at(-1).track_gain_db; });
    EXPECT_EQ(gain, -6.5);
}

}  // namespace
}  // namespace zuno::core::external
