// Nesting: containers the reader builds from count against the document's limit, held values
// against a fresh one; skipped values are only syntax-checked, however deep.
#include <gtest/gtest.h>

#include "backup_doc_samples.hpp"
#include "zuno/store/backup/backup_reader.hpp"

namespace zuno::store::backup {
namespace {

using testing::minimal_doc_with;
using Kind = BackupImportError::Kind;

std::string nested_arrays(std::size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

// An override entry whose value opens `levels` arrays: the document, `overrides` and the entry
// are levels 1 to 3, so the value's deepest array is level 3 + `levels`.
std::string override_value_nested(std::size_t levels) {
    return minimal_doc_with(R"("tracks":[{}],"overrides":[{"track":0,"field":"f","value":)" +
                            nested_arrays(levels) + R"(,"at":0}])");
}

TEST(ReadBackupDocument, NestingLimits) {
    struct Case {
        const char* reason;
        std::string text;
        bool read;
    };
    const Case cases[] = {
        {"an override value reaching level 127", override_value_nested(124), true},
        {"an override value reaching level 128", override_value_nested(125), false},
        {"a settings group of 127 levels counted from itself",
         minimal_doc_with(R"("settings":{"g":)" + nested_arrays(127) + "}"), true},
        {"a settings group of 128 levels",
         minimal_doc_with(R"("settings":{"g":)" + nested_arrays(128) + "}"), false},
        {"a theme of 128 levels", minimal_doc_with(R"("themes":[)" + nested_arrays(128) + "]"),
         false},
    };
    for (const auto& c : cases) {
        const auto read = read_backup_document(c.text);
        EXPECT_EQ(read.has_value(), c.read) << c.reason;
        if (!c.read && !read) {
            EXPECT_EQ(read.error().kind, Kind::Json) << c.reason;
            EXPECT_NE(read.error().detail.find("recursion limit exceeded"), std::string::npos)
                << c.reason << ": " << read.error().detail;
        }
    }
}

TEST(ReadBackupDocument, SkippedValueAMillionLevelsDeepIsReadWithoutLimit) {
    constexpr std::size_t kLevels = 1'000'000;
    const auto read = read_backup_document(
        minimal_doc_with(R"("unknown":)" + nested_arrays(kLevels) + R"(,"tracks":[{"x":)" +
                         std::string(kLevels, '[') + "{}" + std::string(kLevels, ']') + "}]"));
    ASSERT_TRUE(read.has_value()) << backup_import_error_text(read.error());
    EXPECT_EQ(read->tracks.size(), 1u);

    std::string unclosed_text = minimal_doc_with(R"("unknown":)" + std::string(kLevels, '['));
    unclosed_text.pop_back();  // the document's own closing brace
    const auto unclosed = read_backup_document(unclosed_text);
    ASSERT_FALSE(unclosed.has_value());
    EXPECT_EQ(unclosed.error().kind, Kind::Json);
    EXPECT_NE(unclosed.error().detail.find("EOF while parsing a value"), std::string::npos);
}

TEST(ReadBackupDocument, DeepHeldValueIsRefusedBeforeItIsParsed) {
    // Far deeper than any tree parser's stack would survive, and over the byte cap too: the
    // depth is found while scanning, before the length is judged or a tree is built.
    const auto read = read_backup_document(
        minimal_doc_with(R"("settings":{"g":)" + nested_arrays(2'000'000) + "}"));
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().kind, Kind::Json);
    EXPECT_NE(read.error().detail.find("recursion limit exceeded"), std::string::npos);
}

}  // namespace
}  // namespace zuno::store::backup
