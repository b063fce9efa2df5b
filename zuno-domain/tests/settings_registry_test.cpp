// The settings types as the registry describes them, from the same declarations as their JSON.
#include <gtest/gtest.h>

#include "zuno/domain/settings/settings.hpp"

namespace zuno::domain {
namespace {

// Looks a type up by its short name within the settings module. A missing name records a failure
// and yields an empty static spec, so callers can go on reading a valid reference. ASSERT is no
// option here, because it returns void. A found spec belongs to the registry, which must outlive
// the reference.
const wire::NamedTypeSpec& entry(const wire::TypeRegistry& r, std::string_view name) {
    const auto* spec = r.find("zuno_domain::settings::" + std::string(name));
    EXPECT_NE(spec, nullptr) << name;
    static const wire::NamedTypeSpec none;
    return spec ? *spec : none;
}

TEST(SettingsRegistry, DescribesGroupsEnumsAndTheUpdate) {
    wire::TypeRegistry registry;
    // Two registrations are enough: BufferMs, AudioSettings and GeneralSettings are looked up
    // below without being registered by name, so nested types come along.
    wire::register_type<SettingsUpdate>(registry);
    wire::register_type<Settings>(registry);

    EXPECT_EQ(wire::describe(entry(registry, "BufferMs")),
              R"(BufferMs in zuno_domain::settings
  docs " The device buffer length, in milliseconds."
  choice
    Auto (wire "auto") [rename.write=auto, rename.read=auto]
      docs " The system's choice."
    Ms20 (wire "20") [rename.write=20, rename.read=20]
    Ms50 (wire "50") [rename.write=50, rename.read=50]
    Ms100 (wire "100") [rename.write=100, rename.read=100]
    Ms200 (wire "200") [rename.write=200, rename.read=200]
)");
    const auto& update = entry(registry, "SettingsUpdate");
    // The vector comparison is ordered, so the order of the attributes counts as well as their
    // content.
    EXPECT_EQ(update.attributes, (std::vector<wire::Attribute>{{"rename_all.write", "camelCase"},
                                                               {"rename_all.read", "camelCase"},
                                                               {"tag", "group"},
                                                               {"content", "value"}}));
    // ASSERT, since the indexes 8 and 2 below would run past a shorter list.
    ASSERT_EQ(update.definition.variants.size(), 9u);
    EXPECT_EQ(update.definition.variants[8].wire_name, "advanced");
    EXPECT_EQ(wire::describe(update.definition.variants[2].unnamed.at(0)),
              "zuno_domain::settings::AudioSettings");

    const auto& settings = entry(registry, "Settings");
    EXPECT_EQ(settings.docs, " All settings, as the webview sees them.");
    EXPECT_EQ(settings.attributes.back(), (wire::Attribute{"default", ""}));

    const auto& audio = entry(registry, "AudioSettings");
    // Guards the indexes 6 and 7 below. They are positions in the declaration, so a field inserted
    // before them moves them.
    ASSERT_EQ(audio.definition.fields.size(), 10u);
    // Three custom curves of ten gains: the inner array is written first.
    EXPECT_EQ(wire::describe(audio.definition.fields[6].type), "[[f64; 10]; 3]");
    EXPECT_TRUE(audio.definition.fields[7].nullable);  // outputDevice
    EXPECT_EQ(audio.definition.fields[7].wire_name, "outputDevice");

    const auto& general = entry(registry, "GeneralSettings");
    EXPECT_EQ(wire::describe(general.definition.fields[8].type),
              "{text: builtin::List<T = builtin::String> inline}");

    // The view direction is described like the domain's sort direction, in its own module.
    wire::TypeRegistry both;
    wire::register_type<SortDirection>(both);
    wire::register_type<ViewSortDir>(both);
    const auto* sort = both.find("zuno_domain::smart_rules::SortDirection");
    const auto* view = both.find("zuno_domain::settings::ViewSortDir");
    // Both pointers are dereferenced below, so a missing type has to end the test here.
    ASSERT_NE(sort, nullptr);
    ASSERT_NE(view, nullptr);
    // The two types may differ in name and module, but their variants and attributes must match.
    EXPECT_EQ(sort->definition, view->definition);
    EXPECT_EQ(sort->attributes, view->attributes);
    EXPECT_EQ(view->docs, " The direction of a sort.");
}

}  // namespace
}  // namespace zuno::domain
