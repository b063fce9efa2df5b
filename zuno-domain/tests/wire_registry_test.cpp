// The registry description comes from the same declarations as the JSON forms.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/app_error_wire.hpp"
#include "zuno/domain/ids.hpp"
#include "zuno/domain/playback.hpp"
#include "zuno/domain/smart_rules.hpp"

namespace zuno::domain {
namespace {

// Turns a missing id into a printable line instead of a null dereference, so a type that was not
// registered shows up in the compared text.
std::string describe_entry(const wire::TypeRegistry& registry, std::string_view id) {
    const auto* spec = registry.find(id);
    return spec ? wire::describe(*spec) : "(not registered: " + std::string(id) + ")\n";
}

TEST(WireRegistry, PrintsTheDescriptionOfEachForm) {
    // A fresh registry for this test, so the order printed below depends on nothing but the calls
    // that follow.
    wire::TypeRegistry registry;
    // Registration does two things: it adds the type with the types it refers to, and it returns
    // the reference by which other types would name it. The order of these calls is the order of
    // the expected text, so moving one changes the result.
    const auto record = wire::register_type<PlaySource>(registry);
    const auto internally_tagged = wire::register_type<SleepTimerSpec>(registry);
    const auto untagged = wire::register_type<RuleValue>(registry);
    const auto transparent = wire::register_type<EntryId>(registry);
    const auto list = wire::register_type<std::vector<EntryId>>(registry);
    // Being optional is a property of the reference, not a type with an entry of its own: the
    // printed list ends with List, and PlaySource is not repeated.
    const auto optional = wire::register_type<std::optional<PlaySource>>(registry);

    EXPECT_EQ(wire::describe(record), "zuno_domain::playback::PlaySource");
    // The reference to a generic type carries its argument, while the registered entry stays
    // general and says `[T]`.
    EXPECT_EQ(wire::describe(list), "builtin::List<T = zuno_domain::ids::EntryId> inline");
    EXPECT_EQ(wire::describe(optional), "optional zuno_domain::playback::PlaySource");

    std::string printed;
    // A type comes before the types it first brings in: PlaySource, then its PlaySourceKind, then
    // String for the label.
    for (const auto& id : registry.order()) {
        printed += describe_entry(registry, id);
    }
    // Compared as one text, so spacing, attributes and docs all count. The literal is raw: `\n` in
    // a docs line is a backslash and an n, the way the description prints a line break, whereas
    // quotes inside docs are printed as they are.
    EXPECT_EQ(
        printed,
        R"(PlaySource in zuno_domain::playback [rename_all.write=camelCase, rename_all.read=camelCase]
  docs " Where one queue entry came from. `id` names the album, artist, playlist, …\n when the kind has one; `label` is the display name captured at the time."
  record
    kind (wire "kind"): zuno_domain::playback::PlaySourceKind
    id (wire "id"): optional i64, nullable
    label (wire "label"): builtin::String
PlaySourceKind in zuno_domain::playback [rename_all.write=snake_case, rename_all.read=snake_case]
  docs " What a queue was built from, for "Playing from …" and listening history."
  choice
    Album (wire "album")
    Artist (wire "artist")
    Playlist (wire "playlist")
    Search (wire "search")
    Tracks (wire "tracks")
      docs " A plain list of tracks (the Tracks screen, a selection)."
    Folder (wire "folder")
    Genre (wire "genre")
    Shuffle (wire "shuffle")
      docs " A queue Zuno built for a shuffle mode."
    External (wire "external")
      docs " A file opened from outside Zuno."
    Radio (wire "radio")
      docs " Tracks Zuno chose by similarity to what was playing (library radio)."
String in builtin
  = text
SleepTimerSpec in zuno_domain::playback [rename_all.write=snake_case, rename_all.read=snake_case, tag=kind]
  docs " When the sleep timer pauses playback."
  choice
    Duration (wire "duration") [rename_all.write=camelCase, rename_all.read=camelCase]
      duration_ms (wire "durationMs"): u64
        docs " After this long (between [`MIN_SLEEP_TIMER_MS`] and [`MAX_SLEEP_TIMER_MS`])."
    EndOfTrack (wire "end_of_track")
      docs " When the track now playing ends."
    EndOfQueue (wire "end_of_queue")
      docs " When the last track of the queue ends (even under repeat-all)."
RuleValue in zuno_domain::smart_rules [untagged]
  docs " The value of a rule. Which shape is allowed depends on the field and the operator."
  choice
    Bool (wire "Bool")(bool)
    Int (wire "Int")(i64)
    Text (wire "Text")(builtin::String)
    Range (wire "Range")([i64; 2])
      docs " `[low, high]`."
EntryId in zuno_domain::ids [transparent]
  docs " Identity of one slot in the play queue.\n\n Distinct from [`TrackId`] because the same track may appear in the queue\n more than once and each occurrence must be addressable on its own."
  = builtin::String
List in builtin generics T
  = [T]
)");
    // Each identity is registered once, however often it is referred to.
    const auto size = registry.size();
    // Adds nothing: List is already there from the EntryId list, and PlaySource from the first
    // call.
    wire::register_type<std::vector<PlaySource>>(registry);
    wire::register_type<TimersState>(registry);
    EXPECT_EQ(registry.size(), size + 2);  // TimersState and SleepTimerState are new
    // The referring type is entered first, so the state it brings in ends up last.
    EXPECT_EQ(registry.order().back(), "zuno_domain::playback::SleepTimerState");
}

TEST(WireRegistry, WireErrorKeepsDeclarationOrderAndMarksTheContext) {
    wire::TypeRegistry registry;
    // The error type is registered through the result that mentions it, which is why the lookup
    // below finds it without a call of its own.
    auto ref = wire::register_type<std::expected<std::uint64_t, AppErrorWire>>(registry);
    // The registered name is AppError, although the C++ type is called AppErrorWire; lookups must
    // use the registered id.
    EXPECT_EQ(wire::describe(ref), "builtin::Result<T = u64, E = zuno_lib::error::AppError>");
    // The description lists members as declared, with `context` last. By bytes it would come
    // second, after `code`; the sorted write order is recorded as an attribute and does not
    // rearrange this list.
    EXPECT_EQ(describe_entry(registry, "zuno_lib::error::AppError"),
              R"(AppError in zuno_lib::error [write_order=sorted]
  docs " The shape of [`AppError`] on the wire, kept for the generated front-end\n bindings. It follows the error's own serialization field for field."
  record
    code (wire "code"): builtin::String
    message (wire "message"): builtin::String
    severity (wire "severity"): zuno_domain::severity::Severity
    context (wire "context"): optional any, nullable [skip_writing_if=absent]
)");
    // A result without a value describes its success type as `()`, and the error type stays the
    // same.
    auto nothing = wire::register_type<std::expected<void, AppErrorWire>>(registry);
    EXPECT_EQ(wire::describe(nothing), "builtin::Result<T = (), E = zuno_lib::error::AppError>");
}

TEST(WireRegistry, SmartRulesRecordTheirTagsAndRefusals) {
    wire::TypeRegistry registry;
    // Registering the document alone is enough: Node and SortSpec are reached through its members.
    wire::register_type<SmartRules>(registry);
    const auto* node = registry.find("zuno_domain::smart_rules::Node");
    // ASSERT rather than EXPECT, because the pointer is dereferenced next.
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(
        wire::describe(*node),
        R"(Node in zuno_domain::smart_rules [rename_all.write=snake_case, rename_all.read=snake_case, tag=type]
  docs " An entry of the top-level rule list."
  choice
    Rule (wire "rule")(zuno_domain::smart_rules::Rule)
    Group (wire "group")(zuno_domain::smart_rules::Group)
)");
    const auto* sort = registry.find("zuno_domain::smart_rules::SortSpec");
    ASSERT_NE(sort, nullptr);
    // Compares the whole list, order included. The two flags have no value, hence the empty second
    // strings. They match how a sort reads: missing members take defaults, and a key such as
    // `limt` is refused.
    EXPECT_EQ(sort->attributes,
              (std::vector<wire::Attribute>{{"default", ""}, {"deny_unknown_fields", ""}}));
    // Makes index 3 valid for the next check; the members are by, dir, limit and live, so index 3
    // is `live`.
    ASSERT_EQ(sort->definition.fields.size(), 4u);
    // The stored docs hold a real line break, unlike the printed description, where it appears as
    // a backslash and an n.
    EXPECT_EQ(sort->definition.fields[3].docs,
              " `true`: matched again whenever the playlist is read. `false`: a snapshot, taken "
              "when\n the rules are saved or refreshed.");
}

}  // namespace
}  // namespace zuno::domain
