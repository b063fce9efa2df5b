// The tag editor's wire forms and the label records: golden texts written and read back, and
// the decoding of an edit as a command argument arrives (a parsed value), each row with its
// reason.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "json_from_text.hpp"
#include "zuno/domain/labels.hpp"
#include "zuno/domain/metadata_edit.hpp"

namespace zuno::domain {
namespace {

using V = MetadataValueDto;

// The kind is chosen by index rather than by the argument's type, so no conversion can pick
// another alternative.
V text(std::string s) {
    return V(std::in_place_index<V::Text>, std::move(s));
}
V list(std::vector<std::string> names) {
    return V(std::in_place_index<V::List>, std::move(names));
}
// Without a value this is still the number kind, which is different from having no metadata value
// at all.
V number(std::optional<std::int32_t> n) {
    return V(std::in_place_index<V::Number>, n);
}
V flag(bool b) {
    return V(std::in_place_index<V::Flag>, b);
}

// One row of the golden table. The two functions hide the row's type, so that enums, values and
// whole records can share one vector and one loop.
struct GoldenText {
    std::string reason;
    std::string expected;
    std::function<std::string()> write;
    std::function<bool(const std::string&)> reads_back;
};

// Builds a row around a value. Both lambdas hold their own copy of it, so the row stays usable
// after this call returns. Reading back goes through the direct text reader and through a parsed
// JSON value, and the row passes only if both succeed and give the original value, which keeps the
// two readers in step.
template <class T>
GoldenText golden(std::string reason, T value, std::string expected) {
    return {std::move(reason), std::move(expected), [value] { return wire::write_json(value); },
            [value](const std::string& text) {
                auto from_text = wire::read_json_text<T>(text);
                auto from_value = wire::read_json<T>(json_from_text(text));
                return from_text && *from_text == value && from_value && *from_value == value;
            }};
}

// Rows are built anew on each call, so the writing and the reading test share no state. Each
// expected text is exact, including key order and the nulls.
std::vector<GoldenText> golden_texts() {
    return {
        golden("the nine fields travel in camelCase", MetadataFieldDto::AlbumArtist,
               R"("albumArtist")"),
        golden("track and disc numbers too", MetadataFieldDto::TrackNo, R"("trackNo")"),
        golden("a text is written kind first", text("Song"), R"({"kind":"text","value":"Song"})"),
        golden("a list keeps its order", list({"B", "A"}), R"({"kind":"list","value":["B","A"]})"),
        golden("an empty list is an empty array", list({}), R"({"kind":"list","value":[]})"),
        golden("a number", number(1999), R"({"kind":"number","value":1999})"),
        golden("a number without value is written as null", number(std::nullopt),
               R"({"kind":"number","value":null})"),
        golden("a flag", flag(true), R"({"kind":"flag","value":true})"),
        golden("an edit: the field, then its value",
               MetadataEditDto{MetadataFieldDto::DiscNo, number(2)},
               R"({"field":"discNo","value":{"kind":"number","value":2}})"),
        golden("a field state with a shared value, a file value and its edit count",
               MetadataFieldStateDto{MetadataFieldDto::Year, number(1999), number(std::nullopt), 3},
               R"({"field":"year","value":{"kind":"number","value":1999},)"
               R"("tagValue":{"kind":"number","value":null},"overridden":3})"),
        golden("mixed values are written as null, never left out",
               MetadataFieldStateDto{MetadataFieldDto::Title, std::nullopt, std::nullopt, 0},
               R"({"field":"title","value":null,"tagValue":null,"overridden":0})"),
        golden("a label target", LabelTargetDto::Album, R"("album")"),
        golden("a label's usage", LabelUsageDto{4, 12}, R"({"labelId":4,"count":12})"),
    };
}

// Writing is checked apart from reading, so a failure shows which direction broke.
TEST(MetadataEditWire, EveryGoldenTextIsWrittenExactly) {
    for (const auto& row : golden_texts()) {
        EXPECT_EQ(row.write(), row.expected) << row.reason;
    }
}

TEST(MetadataEditWire, EveryGoldenTextReadsBack) {
    for (const auto& row : golden_texts()) {
        // Reads the expected text, not the text just written, so a mistake made alike in writer
        // and reader cannot cancel out.
        EXPECT_TRUE(row.reads_back(row.expected)) << row.reason << ": " << row.expected;
    }
}

// One decoding case: the JSON as a command would receive it and the edit it should give.
struct Decoding {
    const char* reason;
    const char* json;
    std::optional<MetadataEditDto> edit;  // none: refused
};

TEST(MetadataEditWire, AnEditDecodesAsTheCommandsReadIt) {
    // Only the number kind may lack its value key, and then it means no number, the same as null.
    // Text, list and flag are refused without it. Numbers must be integers within 32 bits:
    // 2147483647 passes, while 2147483648 and 1999.0 do not. Key order is free and unknown keys
    // are ignored, but field and kind names must match exactly. Whether a kind suits its field, or
    // a number is sensible, is not decided here, so year with the text "1999" and year -5 both
    // decode.
    const Decoding rows[] = {
        {"a number without its value key has no number",
         R"({"field":"year","value":{"kind":"number"}})",
         MetadataEditDto{MetadataFieldDto::Year, number(std::nullopt)}},
        {"a null number has none either",
         R"({"field":"year","value":{"kind":"number","value":null}})",
         MetadataEditDto{MetadataFieldDto::Year, number(std::nullopt)}},
        {"a text needs its value", R"({"field":"title","value":{"kind":"text"}})", std::nullopt},
        {"a list needs its value", R"({"field":"genres","value":{"kind":"list"}})", std::nullopt},
        {"a flag needs its value", R"({"field":"compilation","value":{"kind":"flag"}})",
         std::nullopt},
        {"a number with a fraction is refused, even a whole one",
         R"({"field":"year","value":{"kind":"number","value":1999.0}})", std::nullopt},
        {"the largest i32 passes",
         R"({"field":"year","value":{"kind":"number","value":2147483647}})",
         MetadataEditDto{MetadataFieldDto::Year, number(2147483647)}},
        {"a number above i32 is refused",
         R"({"field":"year","value":{"kind":"number","value":2147483648}})", std::nullopt},
        {"a negative number decodes (the check refuses it later)",
         R"({"field":"year","value":{"kind":"number","value":-5}})",
         MetadataEditDto{MetadataFieldDto::Year, number(-5)}},
        {"value before kind, and a third key ignored",
         R"({"value":{"extra":1,"value":"X","kind":"text"},"field":"title","note":true})",
         MetadataEditDto{MetadataFieldDto::Title, text("X")}},
        {"a value without kind is refused", R"({"field":"title","value":{"value":"X"}})",
         std::nullopt},
        {"an unknown kind is refused", R"({"field":"title","value":{"kind":"words","value":"X"}})",
         std::nullopt},
        {"a number in a list is refused",
         R"({"field":"artists","value":{"kind":"list","value":["A",1]}})", std::nullopt},
        {"an empty list decodes", R"({"field":"genres","value":{"kind":"list","value":[]}})",
         MetadataEditDto{MetadataFieldDto::Genres, list({})}},
        {"the wire name albumArtist decodes",
         R"({"field":"albumArtist","value":{"kind":"text","value":"A"}})",
         MetadataEditDto{MetadataFieldDto::AlbumArtist, text("A")}},
        {"the stored key album_artist does not",
         R"({"field":"album_artist","value":{"kind":"text","value":"A"}})", std::nullopt},
        {"field names are matched exactly",
         R"({"field":"Title","value":{"kind":"text","value":"A"}})", std::nullopt},
        {"a kind that does not fit its field still decodes",
         R"({"field":"year","value":{"kind":"text","value":"1999"}})",
         MetadataEditDto{MetadataFieldDto::Year, text("1999")}},
        {"an edit without its value is refused", R"({"field":"title"})", std::nullopt},
        {"an edit without its field is refused", R"({"value":{"kind":"flag","value":true}})",
         std::nullopt},
    };
    for (const auto& row : rows) {
        // Goes through a parsed value, so the JSON in each row must be well formed. Bad syntax
        // would throw here instead of counting as a refusal.
        auto decoded = wire::read_json<MetadataEditDto>(json_from_text(row.json));
        if (row.edit) {
            // The error text is evaluated only when the assertion fails, which is when the result
            // holds an error. The check is fatal because the next line dereferences the result.
            ASSERT_TRUE(decoded.has_value()) << row.reason << ": " << decoded.error();
            EXPECT_EQ(*decoded, *row.edit) << row.reason;
        } else {
            // Only the refusal itself is checked, so the wording of the errors can change freely.
            EXPECT_FALSE(decoded.has_value()) << row.reason;
        }
    }
}

}  // namespace
}  // namespace zuno::domain
