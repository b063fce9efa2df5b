// The bindings writer over a small registry declared here with the wire builders, so the rules
// it reads are those the core's declarations record: the written TypeScript is compared with the
// golden files beside this test (set ZUNO_BINDINGS_WRITE_GOLDEN=1 to rewrite them after a wanted
// change, then read the diff).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "bindings_writer.hpp"
#include "router_keys.hpp"
#include "zuno/core/ipc/bindings_type_collection.hpp"
#include "zuno/core/ipc/channel.hpp"
#include "zuno/core/ipc/command_table.hpp"
#include "zuno/core/ipc/placeholder_type.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace fixture {

enum class Mood { Calm, Lively };

struct Tag {
    std::string text;
};

// Each member tries another naming or presence rule: plain, optional, skipped, named by hand, left
// out when absent or empty, nullable, and a list of lists. The declaration below sets which
// applies.
struct Sample {
    std::int64_t track_id = 0;
    std::optional<std::string> title;
    std::uint32_t cached_hash = 0;
    std::string label;
    std::optional<Mood> mood;
    std::vector<std::vector<Tag>> tag_rows;
    std::vector<std::string> notes;
    double gain = 0;
};

struct Fade {
    std::uint64_t duration_ms = 0;
};
struct Quiet {};
struct Packet {
    std::vector<float> bands;
};
// A struct of its own, not an alias of the variant, gives `Declare` a distinct type to be
// specialised for. The declaration lists its alternatives in the same order as the variant does.
struct Ending : std::variant<Fade, Quiet, Packet> {
    using variant::variant;
};

struct CueAt {
    std::uint32_t position_ms = 0;
};
struct CueNow {};
struct Cue : std::variant<CueAt, CueNow> {
    using variant::variant;
};

// One alternative is a number and the other a string, so a value can be told apart by its JSON
// type without a tag.
struct Seek : std::variant<std::uint32_t, std::string> {
    using variant::variant;
};

struct Cleared {};

struct Failure {
    std::string code;
};

}  // namespace fixture

namespace zuno::domain::wire {

template <>
struct Declare<fixture::Mood> {
    // The declaration is built on the first call and kept for the life of the program, so the
    // reference handed out stays valid.
    static const auto& get() {
        static const auto d = choice<fixture::Mood>("Mood", "fixture::sound")
                                  .doc({"How a sample feels."})
                                  .rename_all(Rename::Lowercase)
                                  .variants({variant(fixture::Mood::Calm, "Calm").doc({"Slow."}),
                                             variant(fixture::Mood::Lively, "Lively")});
        return d;
    }
};

template <>
struct Declare<fixture::Tag> {
    static const auto& get() {
        // The two conversions go out and back. The second answers an optional, which leaves room
        // to refuse a text, though this one accepts any string.
        static const auto d =
            transparent<fixture::Tag, std::string>("Tag", "fixture::sound")
                .doc({"A free word, sent as its text."})
                .convert([](const fixture::Tag& t) { return t.text; },
                         [](const std::string& s) { return std::optional(fixture::Tag{s}); });
        return d;
    }
};

template <>
struct Declare<fixture::Sample> {
    static const auto& get() {
        using S = fixture::Sample;
        // The camel-case rule turns `track_id` into `trackId`, while `label` carries a wire name
        // of its own, `displayLabel`. Keep `track_id` first: the refusal test below changes
        // `fields[0]` and expects that member in the message.
        static const auto d =
            record<S>("Sample", "fixture::sound")
                .doc({"One sample.", "", "Kept for the test."})
                .rename_all(Rename::CamelCase)
                .fields(field(&S::track_id, "track_id").doc({"The track it came from."}),
                        field(&S::title, "title"), field(&S::cached_hash, "cached_hash").skip(),
                        field(&S::label, "label").wire_name("displayLabel"),
                        field(&S::mood, "mood").omit_if_absent(), field(&S::tag_rows, "tag_rows"),
                        field(&S::notes, "notes").omit_if_empty(),
                        field(&S::gain, "gain").nullable().doc({"Not finite: null."}));
        return d;
    }
};

template <>
struct Declare<fixture::Packet> {
    static const auto& get() {
        static const auto d = record<fixture::Packet>("Packet", "fixture::sound")
                                  .fields(field(&fixture::Packet::bands, "bands"));
        return d;
    }
};

template <>
struct Declare<fixture::Ending> {
    static const auto& get() {
        // Two renaming rules meet here: snake case is set on the choice, camel case on the record
        // inside its first alternative. `duration_ms` belongs to that record. The three
        // alternatives cover a payload with named members, none at all, and a type declared
        // elsewhere.
        static const auto d =
            tagged<fixture::Ending>("Ending", "fixture::sound")
                .rename_all(Rename::SnakeCase)
                .internal_tag("kind")
                .alternatives(
                    struct_alt(record<fixture::Fade>("Fade", "")
                                   .rename_all(Rename::CamelCase)
                                   .fields(field(&fixture::Fade::duration_ms, "duration_ms"))),
                    unit_alt<fixture::Quiet>("RightAway").doc({"No fade."}),
                    newtype_alt<fixture::Packet>("Burst"));
        return d;
    }
};

template <>
struct Declare<fixture::Cue> {
    static const auto& get() {
        // Adjacent tagging keeps the alternative's name and its payload under two separate keys,
        // `type` and `value`. No renaming rule is set, in contrast to `Ending`.
        static const auto d =
            tagged<fixture::Cue>("Cue", "fixture::sound")
                .adjacent_tag("type", "value")
                .alternatives(struct_alt(record<fixture::CueAt>("At", "").fields(
                                  field(&fixture::CueAt::position_ms, "position_ms"))),
                              unit_alt<fixture::CueNow>("Now"));
        return d;
    }
};

template <>
struct Declare<fixture::Seek> {
    static const auto& get() {
        static const auto d = tagged<fixture::Seek>("Seek", "fixture::sound")
                                  .untagged()
                                  .alternatives(newtype_alt<std::uint32_t>("Millis"),
                                                newtype_alt<std::string>("Label"));
        return d;
    }
};

template <>
struct Declare<fixture::Cleared> {
    static const auto& get() {
        static const auto d = unit<fixture::Cleared>("Cleared", "fixture::events");
        return d;
    }
};

template <>
struct Declare<fixture::Failure> {
    static const auto& get() {
        // The registry name is `AppError`, not the C++ name, so the written files can only know
        // this type by the former.
        static const auto d = record<fixture::Failure>("AppError", "fixture::error")
                                  .fields(field(&fixture::Failure::code, "code"));
        return d;
    }
};

}  // namespace zuno::domain::wire

namespace zuno::bindings {
namespace {

namespace wire = domain::wire;
namespace ipc = core::ipc;

// Asking for a spec also records the named types it needs in `r`. Together with the placeholder
// call, these calls are what fills the small registry.
template <class T>
wire::TypeSpec spec_of(wire::TypeRegistry& r) {
    return wire::Codec<T>::spec(r);
}

// The registry as the collection holds it: the events' payloads first, then the commands.
struct SmallRegistry {
    wire::TypeRegistry types;
    std::map<std::string, std::string, std::less<>> events;
    std::vector<ipc::CommandDescription> commands;
    // Parallel to `commands`: `keys[i]` belongs to `commands[i]`. The refusal cases rely on the
    // order of the `add` calls, where 0 is `sample_find` and 3 is `lyrics_save`.
    std::vector<std::vector<std::string>> keys;

    // The commands are added out of name order on purpose of the check: `sample_find` comes first
    // and `app_ready` last, so methods written in the order of adding would not be in byte order.
    SmallRegistry() {
        events.emplace("fixture:cleared", spec_of<fixture::Cleared>(types).id);
        events.emplace("fixture:ended", spec_of<fixture::Ending>(types).id);
        // The argument is declared as `track_id` but the router key is `trackId`. The keys are
        // given by hand here, where the program takes them from `bind_router_keys`.
        add("sample_find",
            {{"track_id", spec_of<std::int64_t>(types)},
             {"mood", spec_of<std::optional<fixture::Mood>>(types)}},
            spec_of<std::optional<fixture::Sample>>(types), {"trackId", "mood"},
            wire::doc_text({"The sample of a track, if one was taken."}));
        add("fade_out",
            {{"ending", spec_of<fixture::Ending>(types)},
             {"cue", spec_of<std::optional<fixture::Cue>>(types)},
             {"seek", spec_of<fixture::Seek>(types)}},
            spec_of<std::expected<void, fixture::Failure>>(types), {"ending", "cue", "seek"}, {});
        add("bands_subscribe",
            {{"on_frame", spec_of<ipc::Channel<fixture::Packet>>(types)},
             {"fps", spec_of<std::uint32_t>(types)}},
            spec_of<std::expected<std::uint64_t, fixture::Failure>>(types), {"onFrame", "fps"},
            wire::doc_text({"Streams the bands at `fps`;", "answers the subscription's id."}));
        // `LyricsDraft` has no C++ type in this fixture; the placeholder supplies a spec from a
        // name and a module path alone.
        add("lyrics_save",
            {{"draft", ipc::placeholder_type_spec(types, "LyricsDraft", "fixture::lyrics")}},
            spec_of<std::expected<std::vector<std::size_t>, fixture::Failure>>(types), {"draft"},
            {});
        // The smallest command: no arguments, no keys and no result spec at all, unlike
        // `fade_out`, whose result is an `expected` with a void success side.
        add("app_ready", {}, std::nullopt, {}, {});
    }

    // The one place that appends to both lists, which keeps their indexes in step.
    void add(std::string name, std::vector<std::pair<std::string, wire::TypeSpec>> arguments,
             std::optional<wire::TypeSpec> result, std::vector<std::string> command_keys,
             std::string docs) {
        commands.push_back({std::move(name), false, std::move(arguments), std::move(result),
                            std::move(docs), std::nullopt});
        keys.push_back(std::move(command_keys));
    }

    // Pairs descriptions and keys by index, and builds the list anew on each call, so one registry
    // can be written several times and a change made before the call is seen.
    BindingsSource source() const {
        std::vector<BoundCommand> bound;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            bound.push_back({commands[i], keys[i]});
        }
        return {types, events, std::move(bound)};
    }
};

// A file that cannot be opened reads as empty text, so a missing golden file shows up as a plain
// difference in the comparison.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BindingsWriter, SmallRegistryWritesTheGoldenFiles) {
    const SmallRegistry registry;
    auto files = write_bindings(registry.source());
    ASSERT_TRUE(files) << files.error();
    ASSERT_EQ(files->size(), 3u);
    // Only the presence of the variable counts: any value, even 0, turns rewriting on.
    const bool rewrite = std::getenv("ZUNO_BINDINGS_WRITE_GOLDEN") != nullptr;
    for (const auto& file : *files) {
        const std::string golden = std::string(ZUNO_BINDINGS_GOLDEN_DIR) + "/" + file.name;
        if (rewrite) {
            // The stream is a temporary, closed at the end of this statement, so the comparison
            // below already reads the new text back from disk.
            std::ofstream(golden, std::ios::binary) << file.text;
        }
        EXPECT_EQ(file.text, read_file(golden)) << file.name;
    }
}

TEST(BindingsWriter, OneRegistryGivesTheSameBytesEveryTime) {
    const SmallRegistry registry;
    auto first = write_bindings(registry.source());
    auto again = write_bindings(registry.source());
    // A second registry built from scratch has its data at other addresses, so output that
    // depended on pointers, or on state left by an earlier write, could differ here.
    const SmallRegistry rebuilt;
    auto other = write_bindings(rebuilt.source());
    ASSERT_TRUE(first && again && other);
    for (std::size_t i = 0; i < first->size(); ++i) {
        EXPECT_EQ((*first)[i].text, (*again)[i].text) << (*first)[i].name;
        EXPECT_EQ((*first)[i].text, (*other)[i].text) << (*first)[i].name;
    }
}

// A registry the writer must refuse rather than write something the core does not send.
struct Refusal {
    std::string why;
    // Gets a freshly built registry and runs before `source()`, so the writer sees the change.
    std::function<void(SmallRegistry&)> spoil;
    std::string expected;  // a part of the refusal's text
};

// Name, module path and form are enough for the clash cases, so the record has no fields.
wire::NamedTypeSpec record_type(std::string name, std::string module_path) {
    wire::NamedTypeSpec spec;
    spec.name = std::move(name);
    spec.module_path = std::move(module_path);
    spec.definition.form = wire::TypeSpec::Form::Record;
    return spec;
}

TEST(BindingsWriter, RefusesRegistriesItCannotWriteFaithfully) {
    const std::vector<Refusal> cases = {
        {"two types of one name in different module paths would clash",
         [](SmallRegistry& r) {
             // The identity differs from `fixture::sound::Sample`, so this adds a second type
             // instead of replacing the first. The message names `fixture::sound` first because
             // that type was met first.
             r.types.set("fixture::other::Sample", record_type("Sample", "fixture::other"));
         },
         "two types are named Sample: one in fixture::sound, one in fixture::other"},
        {"a type named like the bridge's channel class would clash with its import",
         [](SmallRegistry& r) {
             // No other registered type is called `Channel`. The clash comes from the entry that
             // `ExportNames::of` puts in its map before it looks at any type.
             r.types.set("fixture::pipes::Channel", record_type("Channel", "fixture::pipes"));
         },
         "two types are named Channel: one in framework::ipc, one in fixture::pipes"},
        {"the router reading fewer keys than the command declares",
         [](SmallRegistry& r) { r.keys[0].pop_back(); },
         "command sample_find declares 2 arguments but the router reads 1 keys"},
        {"a key that is no parameter name", [](SmallRegistry& r) { r.keys[3][0] = "default"; },
         "the key `default` cannot name a parameter"},
        {"a rule the writer does not know",
         [](SmallRegistry& r) {
             // `find` gives a pointer to const, so the spec is copied, changed and stored again
             // under the same identity.
             auto spec = *r.types.find("fixture::sound::Packet");
             spec.attributes.push_back({"flatten", ""});
             r.types.set("fixture::sound::Packet", spec);
         },
         "fixture::sound::Packet: unknown rule `flatten`"},
        {"a stored wire name its rules do not give",
         [](SmallRegistry& r) {
             auto spec = *r.types.find("fixture::sound::Sample");
             // The camel-case rule still applies to this field, so the stored name and the derived
             // one now disagree: `track_id` against `trackId`.
             spec.definition.fields[0].wire_name = "track_id";
             r.types.set("fixture::sound::Sample", spec);
         },
         "`track_id` is recorded with the wire name `track_id`, but its rules give `trackId`"},
        {"a reference to a type that is not registered",
         [](SmallRegistry& r) { r.events.emplace("fixture:lost", "fixture::events::Lost"); },
         "event fixture:lost: refers to fixture::events::Lost, which is not registered"},
    };
    for (const auto& c : cases) {
        // A new registry for each case keeps one spoiled rule from causing the refusal expected of
        // the next.
        SmallRegistry registry;
        c.spoil(registry);
        auto files = write_bindings(registry.source());
        // This has to stop the test, since reading `error()` from a result that holds files is
        // undefined. The text check after it only records a failure, so the remaining cases still
        // run.
        ASSERT_FALSE(files) << c.why;
        EXPECT_NE(files.error().find(c.expected), std::string::npos)
            << c.why << "\n  refusal: " << files.error();
    }
}

// The program's own registry: every command bound to its router keys, and written.
TEST(BindingsWriter, TheProgramsRegistryIsWritten) {
    // The same steps as `main` takes up to the writing, without touching any folder.
    ipc::events::EventRegistrationTable table;
    ipc::events::register_app_events(table);
    const auto collection = ipc::build_bindings_types(table);
    auto bound = bind_router_keys(collection.commands());
    ASSERT_TRUE(bound) << bound.error();
    // Binding catches a description that the table lacks. The count looks the other way and would
    // show a command of the table that nobody described.
    ASSERT_EQ(bound->size(), ipc::kCommandCount);
    // The list is moved out of `bound`, so its size has to be checked before this line.
    auto files = write_bindings({collection.types(), collection.events(), std::move(*bound)});
    ASSERT_TRUE(files) << files.error();
    const auto& commands = (*files)[1].text;
    // One method checked whole: `seek_to` becomes `seekTo`, the key `positionMs` serves as both
    // parameter and member of the sent object, the 64-bit argument is a `number` with its width in
    // a comment, and the success side is `null`.
    EXPECT_NE(commands.find("  seekTo: (positionMs: number /* u64 */): Promise<null> =>\n"
                            "    invoke(\"seek_to\", { positionMs }) as Promise<null>,\n"),
              std::string::npos);
}

}  // namespace
}  // namespace zuno::bindings
