// The import's two answers on the wire: camelCase keys in declaration order, the reasons of the
// unmatched lines, the new playlist nested whole; the counts' saturation.
#include <gtest/gtest.h>

#include <limits>

#include "json_from_text.hpp"
#include "zuno/domain/m3u/playlist_import_dto.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain {
namespace {

TEST(PlaylistImportWire, ThePreviewsGoldenFormReadsBack) {
    // The counts add up as in a real preview: 1 by path, 1 by key, 2 by tail, 1 by tags and 2
    // unmatched make the total of 7.
    PlaylistImportPreviewDto preview;
    preview.token = 3;
    preview.suggested_name = "Road Trip";
    preview.legacy_encoding = true;
    preview.total = 7;
    preview.by_path = 1;
    preview.by_key = 1;
    preview.by_tail = 2;
    preview.by_tags = 1;
    preview.unmatched = {{4, "http://radio/stream", UnmatchedReasonDto::Unsupported},
                         {9, "Band - Song", UnmatchedReasonDto::NotInLibrary}};
    // A field of its own, not derived from the length of the list when written.
    preview.unmatched_total = 2;
    preview.skipped_lines = 5;
    preview.truncated = 6;
    const std::string json =
        R"({"token":3,"suggestedName":"Road Trip","legacyEncoding":true,"total":7,"byPath":1,)"
        R"("byKey":1,"byTail":2,"byTags":1,"unmatched":[{"line":4,"text":"http://radio/stream",)"
        R"("reason":"unsupported"},{"line":9,"text":"Band - Song","reason":"notInLibrary"}],)"
        R"("unmatchedTotal":2,"skippedLines":5,"truncated":6})";
    // Compared as text, so a change in key order or spelling fails here even if the value would
    // still read back.
    EXPECT_EQ(wire::write_json(preview), json);
    auto read = wire::read_json<PlaylistImportPreviewDto>(json_from_text(json));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, preview);
}

TEST(PlaylistImportWire, TheResultNestsThePlaylist) {
    // Fields not set here still appear in the text: missing optionals as null, the hash list as an
    // empty array, counts as 0 and flags as false. Leaving such a key out would change the wire
    // form.
    PlaylistImportResultDto result;
    result.playlist.id = 12;
    result.playlist.name = "Mix";
    result.playlist.track_count = 2;
    result.playlist.created_at = 5;
    result.playlist.updated_at = 5;
    result.imported = 2;
    result.unmatched = 1;
    const std::string json =
        R"({"playlist":{"id":12,"name":"Mix","description":null,"smart":false,"snapshot":false,)"
        R"("folderId":null,"pinned":false,"trackCount":2,"unavailableCount":0,"durationMs":0,)"
        R"("coverHashes":[],"createdAt":5,"updatedAt":5},"imported":2,"unmatched":1})";
    EXPECT_EQ(wire::write_json(result), json);
    auto read = wire::read_json<PlaylistImportResultDto>(json_from_text(json));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, result);
}

TEST(PlaylistImportWire, CountsSaturateAt32Bits) {
    // Held in 64 bits so that most + 1 is really 4,294,967,296. In 32 bits the sum would wrap to 0
    // and the check would not test saturation.
    constexpr std::uint64_t most = std::numeric_limits<std::uint32_t>::max();
    EXPECT_EQ(saturate_u32(0), 0u);
    EXPECT_EQ(saturate_u32(most), most);
    // One past the limit gives the limit, where a plain narrowing cast would give 0.
    EXPECT_EQ(saturate_u32(most + 1), most);
    EXPECT_EQ(saturate_u32(std::numeric_limits<std::uint64_t>::max()), most);
}

TEST(PlaylistImportWire, DescribedUnderTheImportModule) {
    wire::TypeRegistry registry;
    wire::register_type<PlaylistImportPreviewDto>(registry);
    wire::register_type<PlaylistImportResultDto>(registry);
    // Types are looked up by their wire path, which differs from the C++ namespace. A type that
    // was not registered gives null, so this is checked before the description is read.
    const auto* preview = registry.find("zuno_lib::ipc::m3u::PlaylistImportPreviewDto");
    ASSERT_NE(preview, nullptr);
    EXPECT_NE(wire::describe(*preview).find(
                  "What a playlist file would import, before anything is created."),
              std::string::npos);
    EXPECT_NE(registry.find("zuno_lib::ipc::m3u::PlaylistImportResultDto"), nullptr);
}

}  // namespace
}  // namespace zuno::domain
