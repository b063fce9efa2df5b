// Shapes of command descriptions that matter to the page's bindings, and how the registry
// registers the types the commands refer to.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "registry/registry_words.hpp"
#include "zuno/core/ipc/command_description.hpp"
#include "zuno/core/ipc/placeholder_types.hpp"
#include "zuno/domain/ids.hpp"
#include "zuno/domain/smart_rules.hpp"

namespace zuno::core::ipc {
namespace {

namespace wire = domain::wire;

struct Built {
    wire::TypeRegistry types;
    std::vector<CommandDescription> commands;
};

const Built& built() {
    static const Built b = [] {
        Built out;
        out.commands = ipc_bindings_builder(out.types);
        return out;
    }();
    return b;
}

const CommandDescription& command(std::string_view name) {
    const auto& commands = built().commands;
    auto it = std::find_if(commands.begin(), commands.end(),
                           [&](const CommandDescription& d) { return d.name == name; });
    EXPECT_NE(it, commands.end()) << name;
    return *it;
}

std::string argument_text(const CommandDescription& d) {
    std::string out;
    for (const auto& [name, type] : d.arguments) {
        out += (out.empty() ? "" : "; ") + name + ": " + wire::describe(type);
    }
    return out;
}

TEST(CommandRegistryShapes, TheCasesTheBindingsTellApart) {
    struct Case {
        std::string_view command;
        std::string_view arguments;  // declared names with the types' one-line descriptions
        std::string_view result;     // in the tables' words
    };
    const std::vector<Case> cases = {
        // The body takes only the application state: no argument.
        {"get_queue_state", "", "named type `QueueState`"},
        // Absent (cannot fail) against nothing-or-the-wire-error.
        {"toggle_play", "", "nothing"},
        {"play_track", "track_id: i64", "nothing, or the wire error `AppErrorWire`"},
        // Null cancels the timer.
        {"set_sleep_timer", "timer: optional zuno_domain::playback::SleepTimerSpec",
         "nothing, or the wire error `AppErrorWire`"},
        // A grey cover has no accent.
        {"cover_accent", "cover_hash: builtin::String",
         "optional named type `CoverAccentDto`, or the wire error `AppErrorWire`"},
        {"remove_from_queue", "entry_ids: builtin::List<T = zuno_domain::ids::EntryId> inline",
         "nothing, or the wire error `AppErrorWire`"},
        {"backup_restore", "token: u32; choice: zuno_lib::ipc::backup::RestoreChoiceDto",
         "named type `RestoreReportDto`, or the wire error `AppErrorWire`"},
        {"export_backup", "include_history: bool", "boolean, or the wire error `AppErrorWire`"},
        {"log_ui_message",
         "level: zuno_lib::ipc::diagnostics::UiLogLevel; message: builtin::String", "nothing"},
        {"analysis_subscribe",
         "on_frame: framework::ipc::Channel<TSend = zuno_lib::audio::AnalysisPacket>; fps: u8; "
         "waveform: bool",
         "64-bit unsigned integer, or the wire error `AppErrorWire`"},
        {"play_queue",
         "track_ids: builtin::List<T = i64> inline; start_index: usize; source: optional "
         "zuno_domain::playback::PlaySource",
         "nothing, or the wire error `AppErrorWire`"},
    };
    for (const auto& c : cases) {
        const auto& d = command(c.command);
        EXPECT_EQ(argument_text(d), c.arguments) << c.command;
        EXPECT_EQ(registry_words::result_words(d.result, built().types), c.result) << c.command;
    }
    // The empty tuple is the success side of a fallible command that answers nothing; a command
    // that cannot fail has no result at all.
    EXPECT_FALSE(command("toggle_play").result.has_value());
    ASSERT_TRUE(command("play_track").result.has_value());
    EXPECT_EQ(command("play_track").result->generics.at(0).second.form,
              wire::TypeSpec::Form::Nothing);
}

TEST(CommandRegistryShapes, TheRegistryOrderRunsFromAppReadyToCoverRevert) {
    const auto& commands = built().commands;
    ASSERT_EQ(commands.size(), kCommandCount);
    EXPECT_EQ(commands.front().name, "app_ready");
    EXPECT_EQ(commands[48].name, "search");
    EXPECT_EQ(commands[49].name, "lyrics_get");
    EXPECT_EQ(commands[85].name, "playlist_smart_presets");
    EXPECT_EQ(commands[131].name, "export_diagnostics");
    EXPECT_EQ(commands.back().name, "cover_revert");
}

TEST(CommandRegistryShapes, ATypeReachedByManyCommandsIsRegisteredOnceAndTheSame) {
    // Registered once: the registry's order lists every identity once.
    const auto& order = built().types.order();
    EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), order.size());
    EXPECT_EQ(std::count(order.begin(), order.end(), "zuno_domain::ids::EntryId"), 1);

    // The same description whichever command reached it first: a registry that meets
    // `EntryId` through `move_in_queue` alone describes it as the full build does.
    wire::TypeRegistry alone;
    wire::register_type<std::vector<domain::EntryId>>(alone);
    ASSERT_NE(alone.find("zuno_domain::ids::EntryId"), nullptr);
    EXPECT_EQ(wire::describe(*alone.find("zuno_domain::ids::EntryId")),
              wire::describe(*built().types.find("zuno_domain::ids::EntryId")));

    // The wire error, error side of 160 results, is one entry under its exported name.
    EXPECT_EQ(std::count(order.begin(), order.end(), registry_words::kWireErrorId), 1);
    EXPECT_EQ(built().types.find(registry_words::kWireErrorId)->name, "AppError");
}

TEST(CommandRegistryShapes, ATypeThatRefersToItselfRegistersOnce) {
    // The smart rules' node holds groups of nodes.
    const auto& order = built().types.order();
    const auto nodes = std::count_if(order.begin(), order.end(), [](const std::string& id) {
        return id == "zuno_domain::smart_rules::Node";
    });
    EXPECT_EQ(nodes, 1);
    wire::TypeRegistry again;
    wire::register_type<domain::SmartRules>(again);
    wire::register_type<domain::SmartRules>(again);
    EXPECT_EQ(wire::describe(*again.find("zuno_domain::smart_rules::Node")),
              wire::describe(*built().types.find("zuno_domain::smart_rules::Node")));
}

// A type not written yet, as a command would name it.
using ProbePlaceholder = Placeholder<"ProbeDto", "zuno_lib::probe">;

TEST(CommandRegistryShapes, PlaceholdersCarryTheirNameAndModulePathAndTheirMark) {
    wire::TypeRegistry probe_types;
    wire::register_type<ProbePlaceholder>(probe_types);
    const std::map<std::string, std::string> some = {
        {"zuno_lib::probe::ProbeDto", "ProbeDto"},
    };
    for (const auto& [id, name] : some) {
        const auto* spec = probe_types.find(id);
        ASSERT_NE(spec, nullptr) << id;
        EXPECT_EQ(spec->name, name);
        EXPECT_EQ(spec->module_path + "::" + spec->name, id);
        EXPECT_TRUE(spec->docs.empty()) << id;
        EXPECT_EQ(spec->definition.form, wire::TypeSpec::Form::Primitive) << id;
        EXPECT_EQ(spec->definition.primitive, wire::Primitive::Any) << id;
        EXPECT_EQ(spec->attributes, (std::vector<wire::Attribute>{{"placeholder", "true"}})) << id;
    }
    // A landed type carries no such mark.
    for (std::string_view id :
         {"zuno_lib::ipc::app::AppInfoDto", "zuno_lyrics::source::LyricsSource",
          "zuno_lib::playlists::AddResultDto", "zuno_lib::playlists::SmartPreviewDto",
          "zuno_lib::ipc::m3u::PlaylistImportPreviewDto", "zuno_lib::ipc::diagnostics::UiLogLevel",
          "zuno_lib::audio::AnalysisPacket", "zuno_lib::ipc::backup::RestoreChoiceDto",
          "zuno_lib::ipc::backup::BackupPreviewDto", "zuno_lib::mb_match::MatchStatusDto",
          "zuno_lib::mb_match::MatchReviewDto", "zuno_lib::artist_info::ArtistInfoDto",
          "zuno_lib::cover_online::CoverOptionsDto", "zuno_lib::cover_online::CoverFindDto",
          "zuno_lib::enrich::EnrichStatusDto",
          "zuno_lib::integration::shortcuts::GlobalShortcutsDto",
          "zuno_lib::integration::shortcuts::GlobalShortcutStatus",
          "zuno_lib::integration::shortcuts::GlobalShortcutFailure"}) {
        const auto* spec = built().types.find(id);
        ASSERT_NE(spec, nullptr) << id;
        for (const auto& attribute : spec->attributes) {
            EXPECT_NE(attribute.name, "placeholder") << id;
        }
    }
    // A placeholder is never read as if it were its type.
    auto read = wire::read_json<ProbePlaceholder>(nlohmann::json::object());
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error(), "invalid type: map, expected ProbeDto, which is not read yet");
}

TEST(CommandRegistryShapes, TheAnalysisPacketIsAListOfBytesAndTheUiLevelTwoNames) {
    const auto* packet = built().types.find("zuno_lib::audio::AnalysisPacket");
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(wire::describe(packet->definition), "builtin::List<T = u8> inline");
    const auto* level = built().types.find("zuno_lib::ipc::diagnostics::UiLogLevel");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->docs, " How serious a line from the interface is.");
    ASSERT_EQ(level->definition.variants.size(), 2u);
    EXPECT_EQ(level->definition.variants[0].wire_name, "warn");
    EXPECT_EQ(level->definition.variants[1].wire_name, "error");
}

}  // namespace
}  // namespace zuno::core::ipc
