#include "app/bootstrap/services_stage.hpp"

#include <chrono>

#include "zuno/core/app/engine_shutdown.hpp"
#include "zuno/core/app/run_stage.hpp"
#include "zuno/core/app/startup_theme.hpp"
#include "zuno/core/audio/is_playing_probe.hpp"
#include "zuno/core/backup/weekly_backup_task.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/enrich/enrich_worker.hpp"
#include "zuno/core/enrich/program_enrich_host.hpp"
#include "zuno/core/external/external_file_registry.hpp"
#include "zuno/core/layout/layout_state.hpp"
#include "zuno/core/library/start_library_roots.hpp"
#include "zuno/core/librarysync/apply_library_settings.hpp"
#include "zuno/core/librarysync/stored_cover_art.hpp"
#include "zuno/core/lyrics_index/lyrics_index.hpp"
#include "zuno/core/mb_match/match_runner.hpp"
#include "zuno/core/online/build_online_context.hpp"
#include "zuno/core/playback/engine_reports/engine_report_handler.hpp"
#include "zuno/core/playback/playback_context.hpp"
#include "zuno/core/playback/session_restore/restore_playback_session.hpp"
#include "zuno/core/playback/timer_links.hpp"
#include "zuno/core/playlists/playlist_files_state.hpp"
#include "zuno/core/playlists/playlists_state.hpp"
#include "zuno/core/playlists/purge_deleted_playlists.hpp"
#include "zuno/core/queue/queue_model.hpp"
#include "zuno/core/session/session_saver.hpp"
#include "zuno/core/settings/library_path.hpp"
#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/timers/timers.hpp"
#include "zuno/core/update/update_service.hpp"
#include "zuno/core/volume/volume_saver.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::app {

std::expected<std::shared_ptr<ipc::AppState>, StartupError> bootstrap_services_stage(
    ServicesInput input) {
    const auto t0 = std::chrono::steady_clock::now();
    bool has_audio_output = false;

    // The updater first, with its own client and gate; a build without a key, or a client that
    // cannot start, leaves it without a client and the start goes on.
    auto updates = update::build_update_service(update::program_update_service_parts(
        input.folders, input.settings, input.safe_mode,
        input.app ? ipc::events::update_status_listener(*input.app)
                  : ipc::events::UpdateStatusListener()));

    // The catalogue's handles over the store, and the registry of opened files, empty before the
    // window can hand the program any file.
    auto catalog_store = catalog::make_catalog_store(*input.store);
    auto external_files = std::make_shared<external::ExternalFileRegistry>();
    // The playlists over the same two pools, with the system clock; the list's summaries share
    // the blocking pool.
    auto playlists_state = playlists::make_playlists_state(
        *input.store, &playlists::system_now_ms,
        input.runtime != nullptr ? &input.runtime->blocking() : nullptr);
    // Playlists deleted more than a week ago go, once, in the background, before the engine starts.
    if (input.runtime != nullptr) {
        playlists::spawn_purge_deleted_playlists(*input.runtime, playlists_state);
    }
    auto cover_store = std::make_shared<covers::Covers>(input.folders);
    // The play queue, empty before the restore, and the track preparation context with both
    // slots filled.
    auto play_queue = std::make_shared<queue::PlayQueue>();
    auto playback_context =
        std::make_shared<playback::PlaybackContext>(catalog_store, input.runtime);
    playback_context->queue.fill(play_queue);
    playback_context->opened_files.fill(external_files);
    // The engine's sink, over the queue and the playback context, before the engine starts.
    std::shared_ptr<playback::EngineReportHandler> engine_events;
    if (input.app) {
        engine_events = std::make_shared<playback::EngineReportHandler>(
            *input.app, playback::EngineReportHandler::Links{
                            input.store, play_queue, playback_context, input.settings,
                            std::make_shared<runtime::SteadyClock>()});
    }
    std::shared_ptr<zuno::audio::EngineHandle> engine;
    if (input.engine_starters.start_engine) {
        auto request = engine_start_request(input.settings->snapshot()->audio, engine_events);
        auto started = run_stage(
            "audio_engine",
            [&]() -> std::expected<std::shared_ptr<zuno::audio::EngineHandle>, StartupError> {
                return start_audio_engine(std::move(request), input.engine_starters);
            });
        engine = std::move(*started);
        has_audio_output = app::has_audio_output(*engine);
        if (engine_events) {
            engine_events->set_engine_link(engine);
        }
    }

    // The library sync context over the catalogue's SyncStore, with the library group applied:
    // the cover cache limit goes from 0 to its setting, so one cover cache trim starts here.
    auto library_sync = std::make_shared<librarysync::LibrarySyncer>();
    library_sync->folders = input.folders;
    library_sync->store = catalog_store->sync;
    if (input.app) {
        library_sync->events = ipc::events::make_app_event_sink(*input.app);
    }
    library_sync->runtime = input.runtime;
    library_sync->reader_parts = librarysync::program_reader_parts(cover_store);
    librarysync::apply_library_settings(*library_sync, input.settings->snapshot()->library);

    // The restore of the settings, the volume and the saved session; then the session saver
    // starts from its outcome.
    std::shared_ptr<volume::VolumeSaver> volume_saver;
    std::shared_ptr<session::SessionSaver> session_saver;
    if (engine) {
        auto restored =
            run_stage("services", [&]() -> std::expected<session::RestoreOutcome, StartupError> {
                return session::restore_playback_session(engine.get(), *play_queue, *input.settings,
                                                         *input.store, *playback_context);
            });
        volume_saver = std::move(restored->volume_saver);
        session_saver = std::make_shared<session::SessionSaver>(
            session::SessionSaver::Links{*input.store, play_queue, engine, input.runtime},
            restored->session);
        if (engine_events) {
            engine_events->set_session_autosave(session_saver);
        }
        if (input.runtime) {
            session::spawn_session_autosave(*input.runtime, session_saver);
        }
    }
    // Right after the restore: the saved library folder and every enabled root start in the
    // background; nothing waits for them.
    if (input.runtime && input.store) {
        library::spawn_library_roots_start(*input.runtime, input.store, library_sync,
                                           current_library_path(*input.settings));
    }

    // After the restore: the volume saver task and the timers with their task.
    if (volume_saver && input.runtime) {
        volume::spawn_volume_saver(*input.runtime, volume_saver);
    }
    std::shared_ptr<timers::Timers> timers;
    if (input.app) {
        timers = std::make_shared<timers::Timers>(
            *input.app, std::make_shared<runtime::SteadyClock>(),
            playback::timer_links(playback::PlaybackLinks{engine, play_queue, playback_context}),
            input.settings);
        if (input.runtime) {
            timers::spawn_timers_task(*input.runtime, timers);
        }
    }
    // Window block: the saved window layout first, registered as its own managed state before
    // the window is made, whose full-window geometry it then gives; then the start-up theme, the
    // first stylesheet snapshot and the window.
    if (input.app && input.folders) {
        input.app->states().manage(std::make_shared<layout::LayoutState>(
            input.folders, layout::load_window_layout(input.folders->config)));
    }
    if (input.create_window) {
        auto fail = [&](StartupError error) {
            if (timers) {
                timers::stop_timers(*timers);
            }
            if (session_saver) {
                session_saver->stopped().store(true);
                session_saver->stop_signal().notify_waiters();
            }
            if (volume_saver) {
                volume_saver->stop().store(true);
                volume_saver->wake().notify_one();
            }
            update::stop_update_service(*updates);
            store::close_store_pools(*input.store);
            // The process ends after the failure dialog: the audio threads are stopped and
            // joined first, so none outlives the exit.
            if (engine) {
                shutdown_engine_handle(*engine);
            }
            return std::unexpected(std::move(error));
        };
        MainWindowOptions options;
        options.settings = input.settings->snapshot();
        options.native_title_bar = options.settings->general.native_title_bar;
        options.covers = cover_store;
        const auto& appearance = options.settings->appearance;
        const bool safe_mode = input.safe_mode && input.safe_mode->load();
        StartupThemeInput theme_input{
            safe_mode, appearance.active_theme_id, input.themes->themes_dir,
            input.embedded_theme_text.empty() ? theme::default_theme_text()
                                              : input.embedded_theme_text};
        auto theme = resolve_startup_theme(theme_input);
        if (!theme) {
            return fail(std::move(theme.error()));
        }
        options.theme = std::move(*theme);
        options.user_css = usercss::build_user_css_snapshot(
            *input.user_css, domain::effective_theme_id(appearance), appearance.user_css_enabled);
        auto window = run_stage("window", [&] { return input.create_window(options); });
        if (!window) {
            return fail(std::move(window.error()));
        }
        // The stylesheet folder watcher, whatever the switch and safe mode say; without it
        // only the program's own saves refresh the page.
        if (input.app) {
            auto watching =
                usercss::start_user_css_watcher(*input.user_css, *input.app, input.user_css_watch);
            if (!watching) {
                domain::log::warn(usercss::kUserCssLogTarget,
                                  "The user CSS folder is not watched; edits outside Zuno need a "
                                  "reload",
                                  {{"error", watching.error()}});
            }
        }
    }

    // The catalogue index is read on its own thread once the window is made; the browse screens
    // run their statements until it is ready.
    store::start_catalog_index(*input.store);

    domain::log::info(kBootstrapTarget, "bootstrap complete",
                      {{"elapsed_ms", elapsed_ms(t0, std::chrono::steady_clock::now())},
                       {"has_audio_output", has_audio_output}});
    // The backup service, its pending slot empty; the weekly backup waits its minute.
    auto backups = backup::make_backup_service(
        {input.store, input.settings, input.folders,
         input.runtime != nullptr ? &input.runtime->blocking() : nullptr});
    if (input.runtime != nullptr && input.folders) {
        backup::spawn_weekly_backup_task(*input.runtime, backups);
    }
    // The online gate (off), the client over it and the cache, the context, the gate set from
    // the settings and safe mode, and the cache's clean-up once per start.
    std::shared_ptr<online::OnlineContext> online_context;
    if (input.store && input.settings) {
        online_context =
            online::build_online_context(*input.store, input.settings, input.safe_mode);
        if (input.runtime != nullptr) {
            online::spawn_purge_online_cache(*input.runtime, online_context);
        }
    }
    auto state = std::make_shared<ipc::AppState>();
    if (online_context) {
        mb_match::MatchRunner::Options match_options;
        if (input.runtime != nullptr) {
            match_options.spawn = [runtime = input.runtime](std::function<void()> task) {
                return runtime->blocking().post(std::move(task));
            };
        }
        state->match_runner =
            std::make_shared<mb_match::MatchRunner>(online_context, std::move(match_options));
    }
    // The enrichment host after the online context, over the store, the context, the match
    // runner and the playing probe; the worker's record with the fixed timings, and the worker,
    // whose start delay the wake stored by `wake_background_worker` ends at once.
    enrich::EnrichStepParts enrich_parts;
    enrich_parts.online = online_context;
    enrich_parts.match_runner = state->match_runner;
    enrich_parts.catalog = catalog_store;
    enrich_parts.cover_task = cover_online::CoverTask{
        input.runtime != nullptr ? &input.runtime->blocking() : nullptr, cover_store};
    enrich_parts.blocking = enrich_parts.cover_task.blocking;
    auto enrich_host = std::make_shared<enrich::ProgramEnrichHost>(
        input.settings, input.safe_mode, audio::is_playing_probe(engine), std::move(enrich_parts));
    state->enrich = std::make_shared<enrich::EnrichShared>(
        enrich_host, std::make_shared<runtime::SteadyClock>(), enrich::EnrichTimings{});
    if (input.runtime != nullptr && online_context) {
        enrich::spawn_enrich_task(state->enrich);
    }
    state->online = std::move(online_context);
    state->backups = std::move(backups);
    state->folders = std::move(input.folders);
    state->catalog = std::move(catalog_store);
    state->playlists = std::move(playlists_state);
    state->playlist_files = std::make_shared<playlists::PlaylistFilesState>();
    state->external_files = std::move(external_files);
    state->queue = std::move(play_queue);
    state->playback = std::move(playback_context);
    state->store = std::move(input.store);
    state->settings = std::move(input.settings);
    state->engine = std::move(engine);
    state->engine_events = std::move(engine_events);
    state->volume_saver = std::move(volume_saver);
    state->session_saver = std::move(session_saver);
    state->timers = std::move(timers);
    state->enrich_host = std::move(enrich_host);
    state->covers = std::move(cover_store);
    state->library_sync = std::move(library_sync);
    state->safe_mode = std::move(input.safe_mode);
    state->crash_notice = std::move(input.crash_notice);
    state->themes = std::move(input.themes);
    state->user_css = std::move(input.user_css);
    // The update task removes old downloads, then waits its first minute.
    if (input.runtime) {
        update::spawn_update_task(*input.runtime, updates);
    }
    state->updates = std::move(updates);
    // The lyrics search index, kept for the process's life; its task starts right after.
    if (state->store && state->settings) {
        state->lyrics_index =
            std::make_shared<lyrics_index::LyricsIndexHandle>(*state->store, state->settings);
        if (input.runtime) {
            lyrics_index::spawn_lyrics_index_task(*input.runtime, state->lyrics_index);
        }
    }
    return state;
}

}  // namespace zuno::core::app
