// The wire declarations of the types in theme.hpp: their descriptions and codecs.
#include "zuno/domain/theme/theme.hpp"

#include "theme/color_token_members.hpp"
#include "zuno/domain/theme/theme_json.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

namespace {
// Passed to each declaration in this file as the module its type belongs to.
constexpr std::string_view kThemeModule = "zuno_domain::theme";
}

// Each Declare specialization describes one type through `get`. It has to stand before the first
// use that would instantiate the template for that type, so keep each one above its codec.
template <>
struct Declare<ThemeAppearance> {
    static const auto& get() {
        // Built on the first call and kept until the program ends. C++ initialises a local static
        // once even when several threads arrive together, so `get` needs no lock.
        static const auto d =
            choice<ThemeAppearance>("ThemeAppearance", kThemeModule)
                .doc({"Whether the theme is a dark or a light one. Sets `color-scheme`, so native",
                      "controls, scrollbars and the form popups follow the theme."})
                .rename_all(Rename::Lowercase)
                .variants({variant(ThemeAppearance::Dark, "Dark"),
                           variant(ThemeAppearance::Light, "Light")});
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(ThemeAppearance)

template <>
struct Declare<ThemeDensity> {
    static const auto& get() {
        // The variant names are given as declared and lowercased by the rename rule, so Compact is
        // "compact" on the wire. An enumerator added to ThemeDensity needs an entry here as well.
        static const auto d = choice<ThemeDensity>("ThemeDensity", kThemeModule)
                                  .doc({"The density a theme starts with."})
                                  .rename_all(Rename::Lowercase)
                                  .variants({variant(ThemeDensity::Compact, "Compact"),
                                             variant(ThemeDensity::Comfortable, "Comfortable"),
                                             variant(ThemeDensity::Spacious, "Spacious")});
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(ThemeDensity)

template <>
struct Declare<ArtworkAccent> {
    static const auto& get() {
        // Off is also the value theme_from_raw uses when a theme names no accent.
        static const auto d =
            choice<ArtworkAccent>("ArtworkAccent", kThemeModule)
                .doc({"How strongly the cover of the current song may tint the interface",
                      "(applied by the dynamic accent)."})
                .rename_all(Rename::Lowercase)
                .variants({variant(ArtworkAccent::Off, "Off"),
                           variant(ArtworkAccent::Subtle, "Subtle"),
                           variant(ArtworkAccent::Strong, "Strong")});
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(ArtworkAccent)

template <>
struct Declare<ThemeTypography> {
    using T = ThemeTypography;
    static const auto& get() {
        // There is no rename rule here, so `base_size` keeps its underscore. These names have to
        // agree with kTypographyKeys, by which deserialize_theme_typography reads the same table.
        // The fonts may be left out, while the base size is not marked so.
        static const auto d =
            record<T>("ThemeTypography", kThemeModule)
                .doc({"Fonts and the base size. A font left out uses the system stack of its "
                      "role."})
                .deny_unknown_fields()
                .fields(field(&T::sans, "sans").omit_if_absent(),
                        field(&T::display, "display").omit_if_absent(),
                        field(&T::mono, "mono").omit_if_absent(),
                        field(&T::base_size, "base_size")
                            .doc({"The size of `1rem`, in CSS pixels (12 to 20)."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(ThemeTypography)

namespace {

// A colour form's record: every token under its kebab-case key; a later token of the reading form
// is left out when absent.
template <class Colors, class Member>
auto color_token_field(const ColorTokenMember<Colors, Member>& token) {
    // The choice is made at compile time from the member's type. An ordinary `if` would compile
    // both returns, and the deduced return type would then need them to be the same.
    if constexpr (kIsOptional<Member>) {
        return field(token.member, token.declared).omit_if_absent();
    } else {
        return field(token.member, token.declared);
    }
}

template <class Colors>
auto color_token_record(std::string_view name, std::initializer_list<std::string_view> docs) {
    // The members arrive as a parameter pack, one token for each color, and expand into the field
    // list. Both color records go through here, so they share their key style and their refusal of
    // unknown keys. The lambda captures `name` and `docs` by reference and must therefore run
    // before this function returns.
    return with_color_token_members<Colors>([&](const auto&... tokens) {
        return record<Colors>(name, kThemeModule)
            .doc(docs)
            .rename_all(Rename::KebabCase)
            .deny_unknown_fields()
            .fields(color_token_field(tokens)...);
    });
}

}  // namespace

template <>
struct Declare<ThemeColors> {
    static const auto& get() {
        // The fields come from the token table for ThemeColors, not from a list here, so a new
        // color is added in that table.
        static const auto d = color_token_record<ThemeColors>(
            "ThemeColors", {"The color tokens of a theme. Unknown keys are refused."});
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(ThemeColors)

template <>
struct Declare<RawColors> {
    static const auto& get() {
        // Uses the same builder as ThemeColors. The difference lies in the member types: an
        // optional one becomes a field that may be left out, and complete_theme_colors later fills
        // the gaps.
        static const auto d = color_token_record<RawColors>(
            "RawColors", {"The color tokens of a theme as read: the six schema 2 additions may be "
                          "absent."});
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(RawColors)

template <>
struct Declare<ThemeLayout> {
    using L = ThemeLayout;
    static const auto& get() {
        // The camel case rule turns left_sidebar into leftSidebar, which must match kLayoutKeys in
        // the table reader. Neither field may be omitted, and that reader too reports a missing
        // one.
        static const auto d = record<L>("ThemeLayout", kThemeModule)
                                  .doc({"Which panels sit in each sidebar."})
                                  .rename_all(Rename::CamelCase)
                                  .deny_unknown_fields()
                                  .fields(field(&L::left_sidebar, "left_sidebar"),
                                          field(&L::right_sidebar, "right_sidebar"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(ThemeLayout)

template <>
struct Declare<Theme> {
    using T = Theme;
    static const auto& get() {
        // None of the fields is marked as omittable, in contrast to RawTheme. Names are kept as
        // declared, so the keys use underscores. This declaration serves writing and the type
        // description; reading goes through Codec<Theme>::read.
        static const auto d =
            record<T>("Theme", kThemeModule)
                .doc({"A complete theme.", "",
                      "Reading accepts schema versions 1 and 2. A version 1 file (or one with no",
                      "version) has none of the schema 2 additions: they are filled in on the way",
                      "in (appearance from the background, the status, overlay, scrollbar and",
                      "selection colors from defaults, the rest as plain defaults), so a `Theme`",
                      "in memory is always complete, and it is written back as version 2. A",
                      "version 1 file that carries a schema 2 key is refused (a JSON `null` counts "
                      "as",
                      "the key being absent, and gets the default)."})
                .deny_unknown_fields()
                .fields(field(&T::schema_version, "schema_version"), field(&T::id, "id"),
                        field(&T::name, "name"), field(&T::appearance, "appearance"),
                        field(&T::radius, "radius"), field(&T::density, "density"),
                        field(&T::shadows, "shadows").doc({"`false` flattens every shadow."}),
                        field(&T::artwork_accent, "artwork_accent"),
                        field(&T::typography, "typography"), field(&T::colors, "colors"),
                        field(&T::layout, "layout"));
        return d;
    }
};

// Written from the declaration; read by the theme reader alone, so that every road that reads
// a theme as JSON (the editor's argument, a backup's entry) checks each value by its rule and
// reports the same first fault. Members are taken as a parsed object holds them: in byte order of
// their keys, the last of a repeated key winning.
Json Codec<Theme>::write(const Theme& v) {
    return Declare<Theme>::get().write(v);
}
void Codec<Theme>::write_text(const Theme& v, std::string& out) {
    write_text_by(Declare<Theme>::get(), v, out);
}
// Converts the input to an nlohmann value and hands it to the theme reader. `out` is assigned only
// on success, so a failed read leaves the caller's theme as it was.
ReadStatus Codec<Theme>::read(const Value& in, Theme& out) {
    auto theme = read_theme_json(in.to_nlohmann());
    if (!theme)
        return std::unexpected(std::move(theme.error()));
    out = std::move(*theme);
    return {};
}
TypeSpec Codec<Theme>::spec(TypeRegistry& r) {
    return Declare<Theme>::get().spec(r);
}
// Writes through the same declaration as `write`, so the members and the whole object cannot drift
// apart in their keys.
void Codec<Theme>::write_members(const Theme& v, Json& out) {
    Declare<Theme>::get().write_members(v, out);
}
void Codec<Theme>::write_members_text(const Theme& v, std::string& out, bool& first) {
    Declare<Theme>::get().write_members_text(v, out, first);
}
bool Codec<Theme>::writes_key(std::string_view key) {
    return Declare<Theme>::get().writes_key(key);
}
// Builds an object out of the loose members so that they pass through `read` and meet the same
// rules as a whole document. The members are copied and the caller's stay untouched; each pointer
// must be non-null, as it is dereferenced.
ReadStatus Codec<Theme>::read_members(std::span<const Member* const> members, Theme& out) {
    Object object;
    object.reserve(members.size());
    for (const Member* member : members)
        object.push_back(*member);
    return read(Value::object(std::move(object)), out);
}

template <>
struct Declare<RawTheme> {
    using T = RawTheme;
    static const auto& get() {
        // The five fields marked with omit_if_absent are the ones theme_from_raw tests for
        // presence and replaces with defaults. A missing schema_version takes its default instead
        // of failing. The id, name, radius, colors and layout have no such mark. A new optional
        // key needs its mark here, a default in theme_from_raw and a place in the version 1 test
        // there.
        static const auto d =
            record<T>("RawTheme", kThemeModule)
                .doc({"A theme document as read, before the rules over the whole document: the "
                      "schema 2 keys may be absent."})
                .deny_unknown_fields()
                .fields(field(&T::schema_version, "schema_version").default_if_missing(),
                        field(&T::id, "id"), field(&T::name, "name"),
                        field(&T::appearance, "appearance").omit_if_absent(),
                        field(&T::radius, "radius"), field(&T::density, "density").omit_if_absent(),
                        field(&T::shadows, "shadows").omit_if_absent(),
                        field(&T::artwork_accent, "artwork_accent").omit_if_absent(),
                        field(&T::typography, "typography").omit_if_absent(),
                        field(&T::colors, "colors"), field(&T::layout, "layout"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(RawTheme)

template <>
struct Declare<ContrastIssue> {
    using I = ContrastIssue;
    static const auto& get() {
        // `ratio` is the measured contrast and `required` the target it falls short of.
        static const auto d =
            record<I>("ContrastIssue", kThemeModule)
                .doc({"A pair of tokens whose contrast is under its target."})
                .deny_unknown_fields()
                .fields(field(&I::foreground, "foreground")
                            .doc({"Token key without the leading dashes, for example "
                                  "`muted-foreground`."}),
                        field(&I::background, "background"), field(&I::ratio, "ratio"),
                        field(&I::required, "required"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(ContrastIssue)

}  // namespace zuno::domain::wire

namespace zuno::domain {

// Appends the JSON to `out` without clearing it, so the text can go into a larger document.
void serialize_theme(const Theme& theme, std::string& out) {
    out += wire::write_json(theme);
}

}  // namespace zuno::domain
