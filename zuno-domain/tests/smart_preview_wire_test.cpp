// The rule editor's preview on the wire: its golden form (rows as track rows, the count and the
// length in camelCase), read back the same, and its description for the registry.
#include <gtest/gtest.h>

#include "json_from_text.hpp"
#include "zuno/domain/smart_preview.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain {
namespace {

// Writes previews to JSON, compares them with golden text and reads them back, then looks up the
// type's description in a registry. The first case holds one row but a total of 3 and a length of
// 9000 against the row's 2000, so neither figure is derived from the rows present.
TEST(SmartPreviewWire, GoldenFormReadsBack) {
    TrackRowDto row;
    row.id = 4;
    row.title = "Song";
    row.artist = "Band";
    row.duration_ms = 2'000;
    row.added_at = 7;
    const struct {
        const char* why;
        SmartPreviewDto preview;
        std::string json;
    } cases[] = {
        {"one row of three matches",
         {.rows = {row}, .total = 3, .duration_ms = 9'000},
         R"({"rows":[{"id":4,"title":"Song","artist":"Band","album":"","albumArtist":null,)"
         R"("genre":null,"year":null,"trackNum":null,"trackTotal":null,"discNum":null,)"
         R"("durationMs":2000,"coverHash":"","codec":null,"lossless":false,"liked":false,)"
         R"("rating":null,"addedAt":7,"unavailable":false}],"total":3,"durationMs":9000})"},
        {"no match", {}, R"({"rows":[],"total":0,"durationMs":0})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wire::write_json(c.preview), c.json) << c.why;
        // Reading goes through a parsed JSON value, so the order of the keys is checked by the
        // string comparison above only.
        auto read = wire::read_json<SmartPreviewDto>(json_from_text(c.json));
        ASSERT_TRUE(read) << c.why;
        EXPECT_EQ(*read, c.preview) << c.why;
    }
}

TEST(SmartPreviewWire, DescribedUnderItsModuleWithItsDocs) {
    wire::TypeRegistry registry;
    wire::register_type<SmartPreviewDto>(registry);
    // The registry key uses a module path that differs from the C++ namespace, so a lookup by the
    // latter would not match this name.
    const auto* spec = registry.find("zuno_lib::playlists::SmartPreviewDto");
    ASSERT_NE(spec, nullptr);
    const std::string described = wire::describe(*spec);
    // The sentence must match the registered docs word for word; rewording them means changing
    // this too.
    EXPECT_NE(described.find("The first matches of a set of smart rules, and how many there are "
                             "in all."),
              std::string::npos)
        << described;
    EXPECT_NE(described.find("Matches in all (the limit applied)."), std::string::npos)
        << described;
}

}  // namespace
}  // namespace zuno::domain
