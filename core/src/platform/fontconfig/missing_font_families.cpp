#include "platform/fontconfig/missing_font_families.hpp"

#include <fontconfig/fontconfig.h>

#include <cctype>
#include <memory>
#include <set>

namespace zuno::core::platform::fontconfig {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using ObjectSet = std::unique_ptr<FcObjectSet, ObjectSetDeleter>;
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

// Lower case without spaces: fontconfig's own comparison of family names, looser than the web
// view's, so that a name is never taken for missing while a font answers to it.
std::string folded(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        if (c != ' ')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string_view text(const FcChar8* value) {
    return value == nullptr ? std::string_view{} : reinterpret_cast<const char*>(value);
}

// Every family name of every installed font, folded.
std::set<std::string, std::less<>> installed_families(FcConfig* config) {
    std::set<std::string, std::less<>> names;
    Pattern all(FcPatternCreate());
    ObjectSet family_only(FcObjectSetBuild(FC_FAMILY, nullptr));
    if (!all || !family_only)
        return names;
    FontSet fonts(FcFontList(config, all.get(), family_only.get()));
    if (!fonts)
        return names;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        for (int id = 0;
             FcPatternGetString(fonts->fonts[i], FC_FAMILY, id, &family) == FcResultMatch; ++id)
            names.emplace(folded(text(family)));
    }
    return names;
}

// Whether `family`, with the configuration's substitutions, names an installed font through the
// name itself or a family bound to it strongly (the weak ones are the generic fallbacks every
// name gets).
bool held(FcConfig* config, std::string_view family,
          const std::set<std::string, std::less<>>& installed) {
    const std::string name(family);
    Pattern pattern(FcPatternCreate());
    if (!pattern || !FcPatternAddString(pattern.get(), FC_FAMILY,
                                        reinterpret_cast<const FcChar8*>(name.c_str())))
        return true;
    if (!FcConfigSubstitute(config, pattern.get(), FcMatchPattern))
        return true;
    FcValue value;
    FcValueBinding binding = FcValueBindingWeak;
    for (int id = 0;
         FcPatternGetWithBinding(pattern.get(), FC_FAMILY, id, &value, &binding) == FcResultMatch;
         ++id) {
        if (binding == FcValueBindingWeak || value.type != FcTypeString)
            continue;
        if (installed.contains(folded(text(value.u.s))))
            return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> missing_font_families(std::span<const std::string_view> families) {
    return missing_font_families(nullptr, families);
}

std::vector<std::string> missing_font_families(FcConfig* config,
                                               std::span<const std::string_view> families) {
    std::vector<std::string> missing;
    if (config == nullptr)
        config = FcConfigGetCurrent();
    if (config == nullptr)
        return missing;
    const auto installed = installed_families(config);
    if (installed.empty())
        return missing;
    for (const auto family : families) {
        if (!held(config, family, installed))
            missing.emplace_back(family);
    }
    return missing;
}

}  // namespace zuno::core::platform::fontconfig
