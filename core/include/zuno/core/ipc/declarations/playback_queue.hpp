/*
 * Describes the commands that drive playback and the play queue as types, with no handler logic or
 * runtime state. A struct passes its name, registration, place of execution and answer type to
 * Command, then adds Arg constants, an ArgList and its docs text. Args is built with decltype from
 * those constants, so an argument counts as part of the command only once it is listed there.
 * PlaybackQueueCommands at the end gathers the structs into one type; a new command has to be
 * added to it as well.
 */
#pragma once
// Playback and the play queue.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/core/ipc/events/queue_state.hpp"
#include "zuno/domain/ids.hpp"
#include "zuno/domain/playback.hpp"

namespace zuno::core::ipc::cmd {

struct play_queue : Command<"play_queue", Registered::Async, RunsOn::Async, FallibleNothing> {
    // Tracks are named by 64-bit integers, while jump_to_queue_entry, remove_from_queue and
    // move_in_queue address queue rows by domain::EntryId. The two kinds of id are not
    // interchangeable.
    static constexpr Arg<std::vector<std::int64_t>, "track_ids"> track_ids{};
    // std::size_t is an alias of a built-in unsigned type, so the type alone cannot always be told
    // apart from a fixed-width integer. DescribeAsUsize marks it explicitly, as it does for
    // to_index in move_in_queue.
    static constexpr Arg<std::size_t, "start_index", DescribeAsUsize> start_index{};
    static constexpr Arg<std::optional<domain::PlaySource>, "source"> source{};
    using Args = ArgList<decltype(track_ids), decltype(start_index), decltype(source)>;
    // The size is part of the array type: when text is added, raise the 0 to the number of
    // strings, because surplus initializers do not compile.
    static constexpr std::array<std::string_view, 0> docs{};
};

struct play_next_track
    : Command<"play_next_track", Registered::Async, RunsOn::Async, FallibleNothing> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 0> docs{};
};

struct play_previous_track
    : Command<"play_previous_track", Registered::Async, RunsOn::Async, FallibleNothing> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 0> docs{};
};

struct jump_to_queue_entry
    : Command<"jump_to_queue_entry", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<domain::EntryId, "entry_id"> entry_id{};
    using Args = ArgList<decltype(entry_id)>;
    static constexpr std::array<std::string_view, 0> docs{};
};

struct toggle_shuffle
    : Command<"toggle_shuffle", Registered::Async, RunsOn::Async, FallibleNothing> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 0> docs{};
};

// Not a twin of toggle_shuffle: that one is async and answers FallibleNothing, while this one is
// sync, runs inline and answers a RepeatMode.
struct toggle_repeat
    : Command<"toggle_repeat", Registered::Sync, RunsOn::Inline, Answers<domain::RepeatMode>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 0> docs{};
};

struct set_shuffle_mode : Command<"set_shuffle_mode", Registered::Sync, RunsOn::Inline, NoResult> {
    static constexpr Arg<domain::ShuffleMode, "mode"> mode{};
    using Args = ArgList<decltype(mode)>;
    static constexpr std::array<std::string_view, 0> docs{};
};

// Takes the same ShuffleMode as set_shuffle_mode, but is async and declares a fallible answer,
// where set_shuffle_mode is sync and declares NoResult.
struct play_smart_shuffle
    : Command<"play_smart_shuffle", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<domain::ShuffleMode, "mode"> mode{};
    using Args = ArgList<decltype(mode)>;
    static constexpr std::array<std::string_view, 0> docs{};
};

struct get_queue_state
    : Command<"get_queue_state", Registered::Sync, RunsOn::Sync, Answers<queue::QueueState>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 0> docs{};
};

// Asking changes state, although the declaration looks like the plain read of get_queue_state. A
// caller has to keep the number it receives, since a second call no longer finds it.
struct take_restore_notice
    : Command<"take_restore_notice", Registered::Sync, RunsOn::Sync, Answers<std::uint32_t>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 3> docs{
        "How many entries of the last session could not be brought back at start (their track",
        "left the library, or the file cannot be played). Answers once: the count is cleared",
        "by asking, so the notice is shown a single time.",
    };
};

struct remove_from_queue
    : Command<"remove_from_queue", Registered::Sync, RunsOn::Inline, FallibleNothing> {
    static constexpr Arg<std::vector<domain::EntryId>, "entry_ids"> entry_ids{};
    using Args = ArgList<decltype(entry_ids)>;
    static constexpr std::array<std::string_view, 0> docs{};
};

struct move_in_queue : Command<"move_in_queue", Registered::Sync, RunsOn::Sync, FallibleNothing> {
    static constexpr Arg<domain::EntryId, "entry_id"> entry_id{};
    static constexpr Arg<std::size_t, "to_index", DescribeAsUsize> to_index{};
    using Args = ArgList<decltype(entry_id), decltype(to_index)>;
    static constexpr std::array<std::string_view, 0> docs{};
};

struct add_to_queue : Command<"add_to_queue", Registered::Sync, RunsOn::Sync, FallibleNothing> {
    static constexpr Arg<std::vector<std::int64_t>, "track_ids"> track_ids{};
    // With A current, B added earlier as "play next" and C after it, adding X as next gives A, B,
    // X, C; adding it at the end gives A, B, C, X.
    static constexpr Arg<domain::QueuePosition, "position"> position{};
    static constexpr Arg<std::optional<domain::PlaySource>, "source"> source{};
    using Args = ArgList<decltype(track_ids), decltype(position), decltype(source)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Add tracks right after the current one (`next`, after earlier \"play next\" entries)",
        "or at the end of the queue.",
    };
};

struct clear_queue : Command<"clear_queue", Registered::Async, RunsOn::Async, FallibleNothing> {
    // With the queue A, B, C, D and B current, true leaves A and B, while false leaves nothing and
    // also stops playback.
    static constexpr Arg<bool, "upcoming_only"> upcoming_only{};
    using Args = ArgList<decltype(upcoming_only)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Drop everything after the current entry (`upcoming_only`), or empty the queue and",
        "stop playback.",
    };
};

// With A current, B queued as "play next" and C, D, E behind them, only C, D and E change places.
struct shuffle_upcoming : Command<"shuffle_upcoming", Registered::Sync, RunsOn::Sync, NoResult> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "Reshuffle what comes after the current entry and its \"play next\" entries.",
    };
};

struct start_radio : Command<"start_radio", Registered::Async, RunsOn::Async, FallibleNothing> {
    // With one id, that track comes first in the new queue. The lead is promised only for a single
    // seed, not for the tracks of an album or an artist.
    static constexpr Arg<std::vector<std::int64_t>, "seed_track_ids"> seed_track_ids{};
    static constexpr Arg<std::string, "label"> label{};
    using Args = ArgList<decltype(seed_track_ids), decltype(label)>;
    static constexpr std::array<std::string_view, 3> docs{
        "Start library radio from `seed_track_ids` (one track, or the tracks of an album or",
        "an artist): the queue becomes tracks chosen by similarity to them, and plays. A",
        "single seed track leads the queue. `label` names the seed (\"Radio · <label>\").",
    };
};

using PlaybackQueueCommands =
    CommandList<play_queue, play_next_track, play_previous_track, jump_to_queue_entry,
                toggle_shuffle, toggle_repeat, set_shuffle_mode, play_smart_shuffle,
                get_queue_state, take_restore_notice, remove_from_queue, move_in_queue,
                add_to_queue, clear_queue, shuffle_upcoming, start_radio>;

}  // namespace zuno::core::ipc::cmd
