// The JSON the core writes against the members the registry names: for each record sample of the
// page's contract file, and for the records the page reads most, every object has exactly the
// keys the registry says the core writes, in the registry's order, nullable members present
// (as null where the value is absent). Nested records are held to the same rule; a choice without
// payloads is the name of one of its variants.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "wire_rules.hpp"
#include "zuno/core/ipc/bindings_type_collection.hpp"
#include "zuno/core/ipc/events/event_registry.hpp"
#include "zuno/domain/root_dto.hpp"
#include "zuno/domain/settings/settings.hpp"
#include "zuno/domain/track_page.hpp"
#include "zuno/domain/track_row.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::bindings {
namespace {

namespace wire = domain::wire;
using nlohmann::ordered_json;

const core::ipc::BindingsTypeCollection& program_types() {
    static const auto collection = [] {
        core::ipc::events::EventRegistrationTable events;
        core::ipc::events::register_app_events(events);
        return core::ipc::build_bindings_types(events);
    }();
    return collection;
}

const wire::NamedTypeSpec* named_type(std::string_view name) {
    const auto& types = program_types().types();
    for (const auto& id : types.order()) {
        const auto* named = types.find(id);
        if (named->name == name) {
            return named;
        }
    }
    return nullptr;
}

// Every difference between `value` and the record type `named`, by path.
void compare(const ordered_json& value, const wire::NamedTypeSpec& named, const std::string& path,
             std::vector<std::string>& problems);

void compare_nested(const ordered_json& value, const wire::TypeSpec& type, const std::string& path,
                    std::vector<std::string>& problems) {
    if (type.form == wire::TypeSpec::Form::Optional && !type.args.empty()) {
        if (!value.is_null()) {
            compare_nested(value, type.args[0], path, problems);
        }
        return;
    }
    if (type.form != wire::TypeSpec::Form::Reference) {
        return;
    }
    if (type.id == wire::kListTypeId && value.is_array()) {
        for (const auto& [name, element] : type.generics) {
            if (name != "T") {
                continue;
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                compare_nested(value[i], element, path + "[" + std::to_string(i) + "]", problems);
            }
        }
        return;
    }
    const auto* named = program_types().types().find(type.id);
    if (named != nullptr && named->definition.form == wire::TypeSpec::Form::Record &&
        !find_attribute(named->attributes, "transparent")) {
        compare(value, *named, path, problems);
    }
}

void compare(const ordered_json& value, const wire::NamedTypeSpec& named, const std::string& path,
             std::vector<std::string>& problems) {
    if (!value.is_object()) {
        problems.push_back(path + ": not an object but " + value.dump());
        return;
    }
    std::vector<std::string> expected;
    std::vector<const wire::FieldSpec*> fields;
    for (const auto& field : named.definition.fields) {
        auto presence = field_presence(field, named.name);
        auto key = field_wire_name(field, named.attributes, named.name);
        if (!presence || !key) {
            problems.push_back(path + ": " + (presence ? key.error() : presence.error()));
            return;
        }
        if (*presence == Presence::Never) {
            continue;
        }
        // Optional members are written when set: the samples set them all. A key the value
        // leaves out must be one the core may leave out.
        if (*presence != Presence::Always && !value.contains(*key)) {
            continue;
        }
        expected.push_back(*key);
        fields.push_back(&field);
    }
    std::vector<std::string> written;
    for (const auto& [key, member] : value.items()) {
        written.push_back(key);
    }
    if (written != expected) {
        std::ostringstream text;
        text << path << " (" << named.name << "): written";
        for (const auto& key : written)
            text << " " << key;
        text << "; the registry names";
        for (const auto& key : expected)
            text << " " << key;
        problems.push_back(text.str());
        return;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        compare_nested(value[expected[i]], fields[i]->type, path + "." + expected[i], problems);
    }
}

bool is_bare_choice(const wire::NamedTypeSpec& named) {
    return named.definition.form == wire::TypeSpec::Form::Choice &&
           std::ranges::all_of(named.definition.variants, [](const wire::VariantSpec& variant) {
               return variant.payload == wire::VariantSpec::Payload::None;
           });
}

// A choice without payloads is written as the bare name of one of its variants.
void compare_bare_choice(const ordered_json& value, const wire::NamedTypeSpec& named,
                         const std::string& path, std::vector<std::string>& problems) {
    std::vector<std::string> names;
    for (const auto& variant : named.definition.variants) {
        auto name = variant_wire_name(variant, named.attributes, named.name);
        if (!name) {
            problems.push_back(path + ": " + name.error());
            return;
        }
        names.push_back(*name);
    }
    if (!value.is_string() || std::ranges::find(names, value.get<std::string>()) == names.end()) {
        problems.push_back(path + ": not the name of one of its variants but " + value.dump());
    }
}

std::vector<std::string> problems_of(const ordered_json& value, std::string_view type_name) {
    const auto* named = named_type(type_name);
    if (named == nullptr) {
        return {std::string(type_name) + " is not in the registry"};
    }
    std::vector<std::string> problems;
    if (is_bare_choice(*named)) {
        compare_bare_choice(value, *named, std::string(type_name), problems);
    } else {
        compare(value, *named, std::string(type_name), problems);
    }
    return problems;
}

TEST(WireMembers, EveryRecordSampleOfTheContractHasTheRegistrysMembersInOrder) {
    std::ifstream file(ZUNO_CONTRACT_FILE);
    ASSERT_TRUE(file) << ZUNO_CONTRACT_FILE;
    const auto contract = ordered_json::parse(file);
    const auto& records = contract.at("records");
    ASSERT_FALSE(records.empty());
    for (const auto& [name, sample] : records.items()) {
        // A record whose members take several shapes (each kind of a union, a null) gives one
        // sample of each, as a list.
        if (sample.is_array()) {
            for (const auto& each : sample) {
                EXPECT_EQ(problems_of(each, name), std::vector<std::string>{}) << name;
            }
            continue;
        }
        EXPECT_EQ(problems_of(sample, name), std::vector<std::string>{}) << name;
    }
}

template <class T>
ordered_json written(const T& value) {
    return ordered_json::parse(wire::write_json(value));
}

TEST(WireMembers, TheRecordsThePageReadsMostHaveTheRegistrysMembersInOrder) {
    // Defaults leave every optional member absent: nullable ones must still be written, as null.
    domain::TrackRowDto row;
    row.id = 3;
    row.title = "Song";
    domain::TrackPageDto page;
    page.rows = {row, row};
    page.total = 2;
    domain::RootDto root;
    root.id = 1;
    root.path = "/music";
    const struct {
        const char* type;
        ordered_json value;
    } cases[] = {
        {"TrackRowDto", written(row)},
        {"TrackPageDto", written(page)},
        {"RootDto", written(root)},
        {"Settings", written(domain::settings_default())},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(problems_of(c.value, c.type), std::vector<std::string>{}) << c.type;
    }
    const auto track = written(row);
    for (const char* nullable : {"albumArtist", "genre", "year", "rating"}) {
        ASSERT_TRUE(track.contains(nullable)) << nullable;
        EXPECT_TRUE(track[nullable].is_null()) << nullable;
    }
}

}  // namespace
}  // namespace zuno::bindings
