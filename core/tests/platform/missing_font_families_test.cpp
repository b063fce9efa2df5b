/*
 * Asks which names of a list a private fontconfig configuration can't supply, and expects exactly
 * those back in the order asked. The fixture picks one scalable font through the system's default
 * configuration, copies it to a temporary folder and writes a configuration file that ties two
 * invented names to its family. The tests use that configuration or an empty one, so the result
 * doesn't hang on what else is installed. On a system without a scalable font they are skipped.
 */
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "platform/fontconfig/missing_font_families.hpp"

namespace zuno::core::platform::fontconfig {
namespace {

namespace fs = std::filesystem;

// Lets a unique_ptr hold a configuration from FcConfigCreate and give up its reference at the end.
struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

// A scalable font file of the system and its first family name, or nothing.
std::optional<std::pair<fs::path, std::string>> some_installed_font() {
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> all(FcPatternCreate(),
                                                                &FcPatternDestroy);
    FcPatternAddBool(all.get(), FC_SCALABLE, FcTrue);
    // Names the properties each listed pattern will carry; anything not named here couldn't be
    // read from the results.
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FILE, FC_FAMILY, nullptr), &FcObjectSetDestroy);
    // A null configuration means fontconfig's current one, so this sees the system's fonts.
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontList(nullptr, all.get(), objects.get()), &FcFontSetDestroy);
    // The set may be null, which the condition checks before it reads the count.
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        // Both strings belong to the pattern inside `fonts`. They are copied into the pair before
        // the set is freed on return.
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
            return std::pair{fs::path(reinterpret_cast<const char*>(file)),
                             std::string(reinterpret_cast<const char*>(family))};
    }
    return std::nullopt;
}

// A configuration of its own: one font of the system copied into a folder, a family bound to it
// as strongly as the name asked for (as the metric-compatible aliases are), and one bound weakly
// (as every name gets the generic fallbacks).
class MissingFontFamilies : public ::testing::Test {
  protected:
    void SetUp() override {
        auto font = some_installed_font();
        if (!font)
            GTEST_SKIP() << "no scalable font is installed";
        family_ = font->second;
        // The random suffix keeps runs at the same time out of each other's folders.
        root_ =
            fs::temp_directory_path() / ("zuno-fonts-" + std::to_string(std::random_device{}()));
        fs::create_directories(root_ / "fonts");
        fs::copy_file(font->first, root_ / "fonts" / font->first.filename());
        const auto conf = root_ / "fonts.conf";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before fontconfig parses it. The cache folder lies under the same root and
        // goes with it.
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                            << "<dir>" << (root_ / "fonts").string() << "</dir>\n"
                            << "<cachedir>" << (root_ / "cache").string() << "</cachedir>\n"
                            << "<alias binding=\"same\"><family>Zuno Metric Twin</family>"
                            << "<accept><family>" << family_ << "</family></accept></alias>\n"
                            << "<alias><family>Zuno Loose Twin</family>"
                            << "<default><family>" << family_ << "</family></default></alias>\n"
                            << "</fontconfig>\n";
        // Starts empty and reads no system configuration; only the file written above is loaded
        // into it.
        config_.reset(FcConfigCreate());
        ASSERT_TRUE(FcConfigParseAndLoad(config_.get(),
                                         reinterpret_cast<const FcChar8*>(conf.c_str()), FcTrue));
        // Parsing only records the folders. This step scans them, and without it the configuration
        // would have no fonts.
        ASSERT_TRUE(FcConfigBuildFonts(config_.get()));
    }
    void TearDown() override {
        config_.reset();
        // A skipped SetUp leaves the path empty, and TearDown still runs, so there may be nothing
        // to remove.
        if (!root_.empty())
            fs::remove_all(root_);
    }

    std::string family_;
    fs::path root_;
    std::unique_ptr<FcConfig, ConfigDeleter> config_;
};

TEST_F(MissingFontFamilies, KeepsTheInstalledAndStronglyBoundNamesInTheirOrder) {
    // Fontconfig ignores case and blanks when it compares family names. "Some Sans" would be asked
    // for as "SOME SANS" and "SomeSans" too, and both must count as installed.
    std::string shouted;
    std::string squeezed;
    for (const char c : family_) {
        // The cast matters for names beyond ASCII: toupper is undefined for a negative char.
        shouted += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (c != ' ')
            squeezed += c;
    }
    const std::array<std::string_view, 7> asked = {
        "Zuno No Such Family", family_,           shouted,        squeezed,
        "Zuno Metric Twin",    "Zuno Loose Twin", "ui-sans-serif"};
    // Of the seven names, the family's three spellings and the strongly bound twin are found. The
    // loose twin is reported although it leads to the same font, since a weak binding is no more
    // than the fallback any name gets.
    EXPECT_EQ(missing_font_families(config_.get(), asked),
              (std::vector<std::string>{"Zuno No Such Family", "Zuno Loose Twin", "ui-sans-serif"}))
        << "the installed family " << family_;
}

TEST_F(MissingFontFamilies, FindsNothingMissingWithoutFonts) {
    // No file is parsed and no fonts are built, so even an invented name must not be reported as
    // missing.
    std::unique_ptr<FcConfig, ConfigDeleter> empty(FcConfigCreate());
    const std::array<std::string_view, 1> asked = {"Zuno No Such Family"};
    EXPECT_TRUE(missing_font_families(empty.get(), asked).empty())
        << "nothing can be told, so nothing is left out";
}

}  // namespace
}  // namespace zuno::core::platform::fontconfig
