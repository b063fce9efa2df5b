/*
 * Prints the engine's reports and lets them drive the walk through the file list. begin loads the
 * first file; from then on handle_engine_event answers each start by announcing the following
 * file, and loads a file itself where no gapless join took place. Walking past the end of the list
 * sets done_, which releases the thread blocked in wait. attach must come before begin, since
 * commands go out through the channel it stores. The mutex guards that channel and done_. A
 * track's id is its index plus one, so the id of one track is also the index of the next.
 */
#include "play_session.hpp"

#include <fmt/format.h>

#include <type_traits>
#include <variant>

#include "zuno/domain/playback.hpp"

namespace zuno::tools {
namespace {

using namespace audio;

std::string_view reason_name(EndReason reason) {
    switch (reason) {
        case EndReason::Finished:
            return "finished";
        case EndReason::Advanced:
            return "advanced";
        case EndReason::Replaced:
            return "replaced";
        case EndReason::Stopped:
            return "stopped";
        case EndReason::Failed:
            return "failed";
    }
    // Reached only by a value that matches none of the cases above.
    return "finished";
}

std::string optional_id(const std::optional<std::int64_t>& id) {
    return id ? std::to_string(*id) : "none";
}

}  // namespace

std::string format_report(const EngineEvent& event) {
    return std::visit(
        [](const auto& e) -> std::string {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, engine_events::StateChanged>) {
                const auto& s = e.state;
                return fmt::format(
                    "StateChanged status={} track={} position_ms={} duration_ms={} device=\"{}\" "
                    "output_lost={}",
                    domain::wire::wire_name(s.status), optional_id(s.track_id), s.position_ms,
                    s.duration_ms, s.output_device.value_or(""), s.output_lost);
            } else if constexpr (std::is_same_v<E, engine_events::TrackStarted>) {
                return fmt::format("TrackStarted track={} path=\"{}\"", e.spec.track_id,
                                   e.spec.path.string());
            } else if constexpr (std::is_same_v<E, engine_events::TrackEnded>) {
                return fmt::format("TrackEnded track={} reason={} position_ms={} listened_ms={}",
                                   e.spec.track_id, reason_name(e.reason), e.position_ms,
                                   e.listened_ms);
            } else if constexpr (std::is_same_v<E, engine_events::Error>) {
                return fmt::format("Error track={} code={}", optional_id(e.track_id), e.code);
            } else {
                // Takes every alternative not named above, so a new event type without a devices
                // list stops the build here. Two devices give: DevicesChanged count=2 "A"(default)
                // "B".
                std::string line = fmt::format("DevicesChanged count={}", e.devices.size());
                for (const auto& d : e.devices) {
                    line += fmt::format(" \"{}\"{}", d.name, d.is_default ? "(default)" : "");
                }
                return line;
            }
        },
        event);
}

PlaySession::PlaySession(std::vector<std::filesystem::path> files, std::FILE* out)
    : files_(std::move(files)), out_(out) {}

void PlaySession::attach(Sender<EngineCommand> commands) {
    std::lock_guard lock(mutex_);
    commands_ = std::move(commands);
}

void PlaySession::begin() {
    send(engine_commands::SetGapless{true});
    play_from(0);
}

int PlaySession::wait() {
    std::unique_lock lock(mutex_);
    // The predicate covers a finish that came before this call: the wait then returns at once.
    // failed_ is set before the play_from call that can lead to finish, and done_ is passed on
    // under the mutex, so the read below sees it.
    cv_.wait(lock, [&] { return done_; });
    return failed_ ? 1 : 0;
}

TrackSpec PlaySession::spec(std::size_t index) const {
    TrackSpec spec;
    spec.path = files_[index];
    spec.track_id = static_cast<std::int64_t>(index) + 1;
    return spec;
}

// Takes the mutex itself, and std::mutex is not recursive, so no caller may hold it.
void PlaySession::send(EngineCommand command) {
    std::lock_guard lock(mutex_);
    (void)commands_.send(std::move(command));
}

// With three files, index 3 finishes the session. An empty list finishes at index 0, and wait then
// returns 0.
void PlaySession::play_from(std::size_t index) {
    if (index >= files_.size()) {
        finish();
        return;
    }
    send(engine_commands::Load{spec(index)});
}

void PlaySession::finish() {
    {
        // Released before the notify, so the woken thread doesn't run straight into a held lock.
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    cv_.notify_all();
}

void PlaySession::handle_engine_event(const EngineEvent& event) {
    std::fputs(format_report(event).c_str(), out_);
    std::fputc('\n', out_);
    // Standard output is fully buffered when it goes to a pipe; the flush lets a reader see each
    // report as it happens.
    std::fflush(out_);
    if (const auto* started = std::get_if<engine_events::TrackStarted>(&event)) {
        // With three files, the start of track 1 announces index 1, the second file. Track 3 gives
        // index 3, which is past the end, so nothing is announced.
        const auto index = static_cast<std::size_t>(started->spec.track_id);  // the next file
        started_.insert(started->spec.track_id);
        if (index < files_.size()) {
            send(engine_commands::SetNext{spec(index), true});
        }
    } else if (const auto* ended = std::get_if<engine_events::TrackEnded>(&event)) {
        // A track that advanced was followed without a gap; one that finished had nothing
        // prepared behind it (the next file could not be opened ahead): load what follows.
        if (ended->reason == EndReason::Finished || ended->reason == EndReason::Failed) {
            failed_ = failed_ || ended->reason == EndReason::Failed;
            // The end of track 2 loads index 2, the third file, or finishes the session if there
            // is none. An advanced track must not get here: its successor is already playing and
            // would be loaded again.
            play_from(static_cast<std::size_t>(ended->spec.track_id));
        }
    } else if (const auto* error = std::get_if<engine_events::Error>(&event)) {
        // Also set by an error that names no track; such an error fails the run but loads nothing.
        failed_ = true;
        // A file that never started could not be opened: go on with the next one.
        if (error->track_id && !started_.contains(*error->track_id) && *error->track_id >= 1) {
            // For a track that did start, the move to the next file is left to its TrackEnded
            // branch; loading here as well would send the same Load twice.
            play_from(static_cast<std::size_t>(*error->track_id));
        }
    }
}

}  // namespace zuno::tools
