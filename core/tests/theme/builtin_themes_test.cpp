/*
 * Checks the table of theme files built into the program against fixed names and sizes, and
 * against properties worked out from the texts themselves: line ends, SHA-256 digest and sort
 * order. It also checks that lookup by file name and by theme id accepts exact matches only. A
 * change to a built-in text therefore needs its size changed here too.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <openssl/sha.h>

#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/domain/hex.hpp"

namespace zuno::core::theme {
namespace {

TEST(BuiltinThemeFiles, SizesLineEndsOrderAndDigests) {
    // Read by the same index as the built-in table, so a new theme needs its row at the same place
    // in the order.
    const std::pair<const char*, std::size_t> sizes[] = {
        {"beyond-journey.toml", 1235},  {"daybreak.toml", 1217},   {"endless-waltz.toml", 1231},
        {"high-contrast.toml", 1230},   {"linen.toml", 1208},      {"rirev.toml", 1204},
        {"silent-eternity.toml", 1237}, {"void-hunter.toml", 1222}};
    const auto& files = builtin_theme_files();
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].file_name, sizes[i].first) << "byte order: linen before rirev";
        EXPECT_EQ(files[i].text.size(), sizes[i].second) << files[i].file_name;
        EXPECT_EQ(files[i].text.find('\r'), std::string_view::npos) << files[i].file_name;
        EXPECT_TRUE(files[i].text.ends_with('\n')) << files[i].file_name;
        // The digest is computed afresh from the text, so a stored one that no longer fits its
        // text is caught.
        unsigned char digest[SHA256_DIGEST_LENGTH];
        SHA256(reinterpret_cast<const unsigned char*>(files[i].text.data()), files[i].text.size(),
               digest);
        EXPECT_EQ(files[i].sha256,
                  domain::hex_lower(std::span<const std::uint8_t>(digest, sizeof digest)))
            << files[i].file_name;
        EXPECT_GT(files[i].modified, 0);
        EXPECT_EQ(files[i].modified, files[0].modified) << "one build time for all";
    }
    EXPECT_TRUE(std::is_sorted(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.file_name < b.file_name;
    }));
    const auto& ids = bundled_theme_ids();
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    for (std::string_view id : ids)
        EXPECT_TRUE(is_bundled_theme_id(id)) << id << ": every bundled id is found";
}

TEST(FindBuiltinThemeFile, ExactNamesOnly) {
    const std::pair<const char*, bool> rows[] = {
        {"rirev.toml", true},          {"linen.toml", true},          {"void-hunter.toml", true},
        {"beyond-journey.toml", true}, {"RIREV.toml", false},         {"rirev", false},
        {"themes/rirev.toml", false},  {"themes\\rirev.toml", false}, {"", false}};
    for (auto [name, found] : rows)
        EXPECT_EQ(find_builtin_theme_file(name).has_value(), found) << name;
    // Compares addresses, not characters: an equal copy of the text would fail.
    EXPECT_EQ(find_builtin_theme_file("rirev.toml")->text.data(), default_theme_text().data())
        << "the default text is the rirev entry itself";
    // A bundled id with a suffix is an id of its own, not a bundled one.
    EXPECT_FALSE(is_bundled_theme_id("rirev-2"));
}

}  // namespace
}  // namespace zuno::core::theme
