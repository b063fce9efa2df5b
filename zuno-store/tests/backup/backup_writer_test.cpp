/*
 * Pins the text write_backup_json writes and the JSON objects serialize_theme_for_backup gives for
 * themes. One test compares a whole sample document with a golden file found through
 * ZUNO_SOURCE_DIR; the others fill a small BackupDoc and compare the full text or search it for
 * one piece. The theme test joins the two functions, since its serialized themes go into a
 * document that is then written.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "backup_doc_samples.hpp"
#include "zuno/store/backup/backup_writer.hpp"

namespace zuno::store::backup {
namespace {

std::string read_golden(const std::string& name) {
    const char* source = std::getenv("ZUNO_SOURCE_DIR");
    // A path can't be built from a null pointer, so an unset variable gives an empty text here. A
    // file that can't be opened gives the same, which is why the test checks the variable first.
    if (source == nullptr)
        return {};
    // Binary mode keeps line endings as they are in the file, as the comparison is byte for byte.
    std::ifstream in(std::filesystem::path(source) / "zuno-store" / "tests" / "golden" / name,
                     std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(WriteBackupJson, SampleDocumentMatchesGoldenBytes) {
    ASSERT_NE(std::getenv("ZUNO_SOURCE_DIR"), nullptr) << "ZUNO_SOURCE_DIR is not set";
    const std::string golden = read_golden("backup_document.json");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(write_backup_json(testing::sample_backup_doc()), golden)
        << "keys in table order, null optionals, escapes, raw UTF-8, sorted free objects";
}

TEST(WriteBackupJson, FreshLibraryHasEmptySectionsAndTheCallersSettings) {
    BackupDoc doc;
    doc.created_at_ms = 5;
    doc.app_version = "1.2.3";
    doc.settings["general"] = {{"language", "en"}};
    // Set after "general" but expected before it: the settings come out in key order, and an empty
    // object is still written as {}.
    doc.settings["advanced"] = nlohmann::json::object();
    EXPECT_EQ(write_backup_json(doc),
              R"({"format":"zuno-data","version":1,"createdAtMs":5,"appVersion":"1.2.3",)"
              R"("settings":{"advanced":{},"general":{"language":"en"}},"themes":[],"tracks":[],)"
              R"("albums":[],"likes":[],"ratings":[],"overrides":[],"labels":[],"folders":[],)"
              R"("playlists":[],"history":[]})");
}

TEST(WriteBackupJson, FreeValuesKeepFloatsAndSortKeysByBytes) {
    BackupDoc doc;
    // By bytes, "B" (0x42) comes before "a" (0x61) and "b" (0x62), and "z" (0x7A) before the first
    // byte of "é" (0xC3). The float 1.0 must keep its fraction while the integer -2 gets none.
    doc.settings["g"] = {{"b", 1.0}, {"B", -2}, {"a", {{"z", 0.1}, {"\xC3\xA9", 1e100}}}};
    const std::string out = write_backup_json(doc);
    EXPECT_NE(out.find(R"("g":{"B":-2,"a":{"z":0.1,"é":1e+100},"b":1.0})"), std::string::npos)
        << out;
}

TEST(WriteBackupJson, InvalidUtf8InATextBecomesReplacementCharacter) {
    BackupDoc doc;
    // The literal is in two pieces because a hex escape takes in each hex digit that follows:
    // "\xFFb" would be read as one escape. The byte 0xFF can't occur in UTF-8, so it becomes EF BF
    // BD, which is U+FFFD.
    doc.app_version =
        "a\xFF"
        "b";
    EXPECT_NE(write_backup_json(doc).find("\"appVersion\":\"a\xEF\xBF\xBD"
                                          "b\""),
              std::string::npos);
}

TEST(SerializeThemeForBackup, ThemeFileKeysInByteOrderAndNoUnsetFonts) {
    domain::Theme plain;
    plain.id = "plain";
    plain.name = "Plain";
    domain::Theme fonts = plain;
    fonts.id = "fonts";
    fonts.typography.mono = "Iosevka";
    const std::vector<domain::Theme> themes{plain, fonts};
    const auto values = serialize_theme_for_backup(themes);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].at("id"), "plain") << "input order kept";
    EXPECT_EQ(values[0].at("typography"), nlohmann::json({{"base_size", 16}}));
    EXPECT_EQ(values[1].at("typography"), nlohmann::json({{"base_size", 16}, {"mono", "Iosevka"}}));
    EXPECT_EQ(values[0].at("colors").size(), 31u);
    EXPECT_TRUE(values[0].contains("schema_version"));
    EXPECT_TRUE(values[0].at("layout").contains("leftSidebar"));

    BackupDoc doc;
    doc.themes = values;
    const std::string out = write_backup_json(doc);
    const auto at = out.find("\"themes\":[{\"appearance\":\"dark\",\"artwork_accent\":\"off\",");
    EXPECT_NE(at, std::string::npos) << "a theme object is written with its keys in byte order";
}

}  // namespace
}  // namespace zuno::store::backup
