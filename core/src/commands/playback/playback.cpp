// The player bar's commands: play_track, pause_track, resume_track, toggle_play, seek_to,
// set_volume, get_audio_state, list_output_devices, analysis_subscribe and
// analysis_unsubscribe. None touches the play queue. The ones that only forward to the engine
// succeed while no engine runs; play_track and analysis_subscribe need it and say why they
// could not reach it. Every body but play_track runs on the main thread and only reads the
// engine's snapshot or takes a short lock.
#include <cmath>
#include <mutex>

#include "zuno/audio/analysis_subscription.hpp"
#include "zuno/core/audio/engine_link.hpp"
#include "zuno/core/commands/playback/playback_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/app_audio.hpp"
#include "zuno/core/ipc/events/audio_payloads.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/playback/start_track_playback.hpp"
#include "zuno/core/volume/volume_saver.hpp"
#include "zuno/domain/wire/codec.hpp"

namespace zuno::core::ipc {
namespace {

namespace commands = zuno::audio::engine_commands;

// The longest seek: 24 hours.
constexpr std::uint64_t kMaxSeekMs = 86'400'000;
constexpr std::uint8_t kMinAnalysisFps = 1;
constexpr std::uint8_t kMaxAnalysisFps = 60;

template <class T>
JsonReply playback_wire_reply(const T& value) {
    JsonReply reply;
    domain::wire::append_wire_json(reply.text, value);
    return reply;
}

// The user starts or resumes playback: the count of unplayable tracks starts afresh.
void reset_unplayable_streak(const AppState& state) {
    if (state.playback) {
        state.playback->unplayable_streak.exchange(0);
    }
}

CommandResult play_track(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto track_id = call.arg(cmd::play_track::track_id);
    if (!track_id) {
        return std::unexpected(track_id.error());
    }
    reset_unplayable_streak(**state);  // a refused call clears it too
    if (*track_id < 1) {
        return std::unexpected(invalid_argument("track id"));
    }
    if (!(*state)->playback) {
        return std::unexpected(PlainRejection{missing_state_text("playback", call.command())});
    }
    auto spec = playback::start_track_playback(*(*state)->playback, *track_id);
    if (!spec) {
        return std::unexpected(std::move(spec.error()));
    }
    if (auto sent = audio::send_load((*state)->engine.get(), std::move(*spec)); !sent) {
        return std::unexpected(std::move(sent.error()));
    }
    return json_null();
}

CommandResult pause_track(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    audio::send_to_engine((*state)->engine.get(), commands::Pause{});
    return json_null();
}

CommandResult resume_track(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    reset_unplayable_streak(**state);
    audio::send_to_engine((*state)->engine.get(), commands::Resume{});
    return json_null();
}

CommandResult toggle_play(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    reset_unplayable_streak(**state);
    audio::send_to_engine((*state)->engine.get(), commands::Toggle{});
    return json_null();
}

CommandResult seek_to(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto position = call.arg(cmd::seek_to::position_ms);
    if (!position) {
        return std::unexpected(position.error());
    }
    if (*position > kMaxSeekMs) {
        return std::unexpected(invalid_argument("position"));
    }
    audio::send_to_engine((*state)->engine.get(), commands::Seek{*position});
    return json_null();
}

CommandResult set_volume(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto volume = call.arg(cmd::set_volume::volume);
    if (!volume) {
        return std::unexpected(volume.error());
    }
    if (!std::isfinite(*volume) || *volume < 0.0 || *volume > 1.0) {
        return std::unexpected(invalid_argument("volume"));
    }
    audio::send_to_engine((*state)->engine.get(), commands::SetVolume{*volume});
    if (const auto& saver = (*state)->volume_saver) {
        saver->record_change(*volume);  // the saver task writes it once it rests
    }
    return json_null();
}

CommandResult get_audio_state(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    return playback_wire_reply(
        audio::engine_state_dto(audio::engine_snapshot((*state)->engine.get())));
}

CommandResult list_output_devices(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    std::vector<audio::AudioDeviceDto> devices;
    const auto* engine = (*state)->engine.get();
    if (audio::engine_sender(engine) && engine->shared) {
        if (const auto listed = engine->shared->devices.load()) {
            devices.reserve(listed->size());
            for (const auto& device : *listed) {
                devices.push_back({device.name, device.is_default != 0});
            }
        }
    }
    return playback_wire_reply(devices);
}

// The page's channel as the analysis side's sink: each message of frames goes out through the
// event delivery as one batch, and the sink answers false once no page takes it, which ends the
// subscription.
zuno::audio::AnalysisSink frame_sink(const AppHandle& app, ChannelRef channel) {
    std::weak_ptr<EventDelivery> delivery = app.shared_delivery();
    return std::make_shared<const std::function<bool(std::span<const std::vector<std::uint8_t>>)>>(
        [delivery, id = channel.id](std::span<const std::vector<std::uint8_t>> frames) {
            auto target = delivery.lock();
            return target && target->send_frames(id, {frames.begin(), frames.end()});
        });
}

CommandResult analysis_subscribe(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto channel = call.arg(cmd::analysis_subscribe::on_frame);
    if (!channel) {
        return std::unexpected(channel.error());
    }
    auto fps = call.arg(cmd::analysis_subscribe::fps);
    if (!fps) {
        return std::unexpected(fps.error());
    }
    auto waveform = call.arg(cmd::analysis_subscribe::waveform);
    if (!waveform) {
        return std::unexpected(waveform.error());
    }
    if (*fps < kMinAnalysisFps || *fps > kMaxAnalysisFps) {
        return std::unexpected(invalid_argument("fps"));
    }
    auto sink = frame_sink(call.app(), *channel);
    const auto* engine = (*state)->engine.get();
    auto sender = audio::engine_sender(engine);
    if (!sender) {
        return std::unexpected(std::move(sender.error()));
    }
    // The analysis channel's receiver lives beside the engine, so its send cannot tell that
    // the engine has ended: the engine's own command channel does.
    if ((*sender)->is_closed() || !engine->shared) {
        return std::unexpected(audio::engine_stopped_error());
    }
    auto& book = engine->shared->subscriptions;
    const std::uint64_t id = book.next_id.fetch_add(1);
    const std::uint8_t waveform_flag = *waveform ? 1 : 0;
    (void)engine->shared->analysis_tx.send(
        zuno::audio::analysis_commands::Subscribe{waveform_flag, *fps, id, sink});
    {
        const std::lock_guard lock(book.lock);
        book.stored = zuno::audio::StoredSubscription{std::move(sink), id, waveform_flag, *fps};
    }
    return json_value(nlohmann::json(id));
}

CommandResult analysis_unsubscribe(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto id = call.arg(cmd::analysis_unsubscribe::id);
    if (!id) {
        return std::unexpected(id.error());
    }
    if (const auto& engine = (*state)->engine) {
        zuno::audio::analysis::unsubscribe_analysis(*engine, *id);
    }
    return json_null();
}

}  // namespace

void register_playback_commands(IpcRouter& router) {
    // play_track waits on the database and the drive: it runs on the blocking pool.
    router.register_command("play_track", &play_track, BodyPool::Blocking);
    router.register_command("pause_track", &pause_track);
    router.register_command("resume_track", &resume_track);
    router.register_command("toggle_play", &toggle_play);
    router.register_command("seek_to", &seek_to);
    router.register_command("set_volume", &set_volume);
    router.register_command("get_audio_state", &get_audio_state);
    router.register_command("list_output_devices", &list_output_devices);
    router.register_command("analysis_subscribe", &analysis_subscribe);
    router.register_command("analysis_unsubscribe", &analysis_unsubscribe);
}

}  // namespace zuno::core::ipc
