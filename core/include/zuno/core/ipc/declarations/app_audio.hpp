/*
 * Declares twelve commands as types, with no bodies: the base class carries the name, how it is
 * registered, where it runs and what it answers, while `Args` and `docs` add the arguments and the
 * text. The alias at the end collects them, and its order becomes the start of the registry order.
 * Playback commands stand alone, but the two analysis commands work as a pair: the id answered by
 * the first is what the second takes.
 */
#pragma once
// The application handshake and information, audio output and the analysis stream.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/app_info_dto.hpp"
#include "zuno/core/ipc/channel.hpp"
#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/core/ipc/events/audio_payloads.hpp"

namespace zuno::core::ipc::cmd {

// Runs on the main thread and has no result, so the page learns nothing from the call itself. It
// has to stay first in `AppAudioCommands`, since a static assertion on the registry order checks
// for it.
struct app_ready : Command<"app_ready", Registered::Sync, RunsOn::Sync, NoResult> {
    using Args = ArgList<>;
    // The array size is counted by hand. One string too many does not compile, but one too few
    // leaves an empty line at the end without any warning, so change the number together with the
    // text.
    static constexpr std::array<std::string_view, 5> docs{
        "The frontend calls this once it has mounted for the first time. The main window is",
        "created hidden and is shown here, so the user never sees an empty web view. Does",
        "nothing when the start failed (there is no application state: the error dialog is up",
        "and the program is about to end) or when the window is already visible (a reload of",
        "the page).",
    };
};

// `Answers` stands for a result without an error side, unlike `AnswersOrError` further down.
// Switching between them changes what the page has to handle.
struct get_app_info : Command<"get_app_info", Registered::Sync, RunsOn::Sync, Answers<AppInfoDto>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 0> docs{};
};

struct get_audio_state
    : Command<"get_audio_state", Registered::Sync, RunsOn::Sync, Answers<audio::EngineStateDTO>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 0> docs{};
};

// With no error side, a system without any output device is reported as an empty list.
struct list_output_devices : Command<"list_output_devices", Registered::Sync, RunsOn::Sync,
                                     Answers<std::vector<audio::AudioDeviceDto>>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 2> docs{
        "The output devices the system has right now (as the engine last looked: it checks",
        "every couple of seconds). Choose one by saving its name in `audio.outputDevice`.",
    };
};

// The only command of this family that runs as a task; the others run on the main thread and
// occupy it until they return.
struct play_track : Command<"play_track", Registered::Async, RunsOn::Async, FallibleNothing> {
    // The string is the key, apart from the C++ field name, so renaming the field alone leaves the
    // key as it was. The field counts as an argument only because `Args` names it: the order
    // inside `ArgList` is the declared order, not the order of the fields.
    static constexpr Arg<std::int64_t, "track_id"> track_id{};
    using Args = ArgList<decltype(track_id)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Play one track by id, without touching the queue.",
    };
};

// Registration and place of execution are separate settings: this is registered as sync like
// `pause_track`, yet runs inline. `seek_to` and the two analysis commands use the same pair.
struct toggle_play : Command<"toggle_play", Registered::Sync, RunsOn::Inline, NoResult> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 0> docs{};
};

struct pause_track : Command<"pause_track", Registered::Sync, RunsOn::Sync, NoResult> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 0> docs{};
};

struct resume_track : Command<"resume_track", Registered::Sync, RunsOn::Sync, NoResult> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 0> docs{};
};

// `FallibleNothing` means no value on success but still a possible error, which `NoResult` does
// not allow.
struct set_volume : Command<"set_volume", Registered::Sync, RunsOn::Sync, FallibleNothing> {
    static constexpr Arg<double, "volume"> volume{};
    using Args = ArgList<decltype(volume)>;
    static constexpr std::array<std::string_view, 0> docs{};
};

struct seek_to : Command<"seek_to", Registered::Sync, RunsOn::Inline, FallibleNothing> {
    // Unsigned, so a position before the start cannot be expressed. One minute and thirty seconds
    // is 90000.
    static constexpr Arg<std::uint64_t, "position_ms"> position_ms{};
    using Args = ArgList<decltype(position_ms)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Seek to `position_ms` from the start of the current track.",
    };
};

struct analysis_subscribe : Command<"analysis_subscribe", Registered::Sync, RunsOn::Inline,
                                    AnswersOrError<std::uint64_t>> {
    // A channel, not a plain value: frames keep arriving on it after the command has answered, and
    // the answer itself is only the subscription id.
    static constexpr Arg<Channel<audio::AnalysisPacket>, "on_frame"> on_frame{};
    static constexpr Arg<std::uint8_t, "fps"> fps{};
    static constexpr Arg<bool, "waveform"> waveform{};
    using Args = ArgList<decltype(on_frame), decltype(fps), decltype(waveform)>;
    static constexpr std::array<std::string_view, 5> docs{
        "Start streaming analysis frames (spectrum bands, level, beat and optionally the",
        "waveform, see `zuno_audio::AnalysisFrame::encode` for the layout) to `on_frame`,",
        "`fps` times a second while audio is playing. One subscription at a time: a new one",
        "replaces the old. Returns the id for `analysis_unsubscribe`. The engine does no",
        "analysis while nobody is subscribed.",
    };
};

struct analysis_unsubscribe
    : Command<"analysis_unsubscribe", Registered::Sync, RunsOn::Inline, NoResult> {
    // Has the same type as the answer of `analysis_subscribe`, and the two must change together.
    // Since a replaced id is ignored, a late call cannot stop its successor: with subscription 1
    // replaced by 2, ending 1 leaves 2 running.
    static constexpr Arg<std::uint64_t, "id"> id{};
    using Args = ArgList<decltype(id)>;
    static constexpr std::array<std::string_view, 1> docs{
        "End the subscription `id`. An id that was replaced or already ended is ignored.",
    };
};

using AppAudioCommands = CommandList<app_ready, get_app_info, get_audio_state, list_output_devices,
                                     play_track, toggle_play, pause_track, resume_track, set_volume,
                                     seek_to, analysis_subscribe, analysis_unsubscribe>;

}  // namespace zuno::core::ipc::cmd
