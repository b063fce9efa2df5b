// playlist_export.
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "zuno/core/commands/playlists/playlist_file_commands.hpp"
#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/dialogs/dialog_turn.hpp"
#include "zuno/core/dialogs/export_folders.hpp"
#include "zuno/core/dialogs/sanitize_file_name.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/playlist_files.hpp"
#include "zuno/core/locale/locale.hpp"
#include "zuno/core/m3u/playlist_writer.hpp"
#include "zuno/core/playlists/playlists.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/fs/export_file.hpp"
#include "zuno/store/m3u.hpp"
#include "zuno/store/playlists.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::ipc {
namespace {

namespace stdfs = std::filesystem;

constexpr std::int64_t kExportIdWindow = 10'000;
constexpr std::string_view kExportTitleKey = "dialogs.export_playlist";

struct PlaylistExportCommand {
    runtime::BlockingPool& blocking;
    PlaylistFileCommandOptions options;
};

// One export from its dialog turn to its answer. `finish` gives the turn back, then answers, so
// a caller that got the answer can start another dialog at once. A run let go unfinished (a
// dialog answer that never comes, a dropped task) answers false.
class PlaylistExportRun {
  public:
    PlaylistExportRun(DeferredReply reply, dialogs::DialogTurn turn)
        : reply_(std::move(reply)), turn_(std::move(turn)) {}
    ~PlaylistExportRun() { finish(json_value(nlohmann::json(false))); }
    PlaylistExportRun(const PlaylistExportRun&) = delete;
    PlaylistExportRun& operator=(const PlaylistExportRun&) = delete;

    void finish(CommandResult result) {
        if (finished_.exchange(true)) {
            return;
        }
        turn_.release();
        reply_.answer(std::move(result));
    }

  private:
    DeferredReply reply_;
    dialogs::DialogTurn turn_;
    std::atomic<bool> finished_{false};
};

// The chosen language's text, else the English one, else the key.
std::string dialog_title(const AppState& state, const PlaylistFileCommandOptions& options) {
    const auto& english = options.english_texts ? *options.english_texts : locale::english_table();
    const auto& portuguese =
        options.portuguese_texts ? *options.portuguese_texts : locale::portuguese_brazil_table();
    const auto& chosen =
        state.settings->snapshot()->general.language == "pt-BR" ? portuguese : english;
    if (auto text = chosen.find(kExportTitleKey)) {
        return std::string(*text);
    }
    if (auto text = english.find(kExportTitleKey)) {
        return std::string(*text);
    }
    return std::string(kExportTitleKey);
}

domain::AppError playlist_export_failed(std::string message) {
    return domain::AppError("PLAYLIST_EXPORT_FAILED", domain::Severity::High, std::move(message));
}

domain::AppError playlist_export_task_failed(std::string cause) {
    return playlist_export_failed("The playlist export task failed")
        .with_context(nlohmann::json(std::move(cause)));
}

// The folder that holds the chosen file, resolved; empty when there is none or it cannot be.
stdfs::path canonical_base_folder(const stdfs::path& chosen) {
    const stdfs::path parent = chosen.parent_path();
    if (parent.empty()) {
        return {};
    }
    std::error_code ec;
    stdfs::path canonical = stdfs::canonical(parent, ec);
    return ec ? stdfs::path() : canonical;
}

// The playlist's tracks in its order, 10,000 ids at a time.
std::expected<std::vector<m3u::TrackExportRow>, domain::AppError> export_rows(
    const store::Store& store, std::int64_t playlist_id) {
    std::vector<m3u::TrackExportRow> rows;
    for (std::int64_t offset = 0;;) {
        auto ids = store::load_playlist_track_ids(store, playlist_id, offset, kExportIdWindow);
        if (!ids) {
            return std::unexpected(store::store_error_to_app_error(std::move(ids.error())));
        }
        if (!*ids) {
            return std::unexpected(domain::AppError("PLAYLIST_NOT_FOUND", domain::Severity::Warning,
                                                    "No such playlist"));
        }
        if ((*ids)->empty()) {
            return rows;
        }
        auto window = store::load_export_rows(store, **ids);
        if (!window) {
            return std::unexpected(store::store_error_to_app_error(std::move(window.error())));
        }
        rows.insert(rows.end(), std::make_move_iterator(window->begin()),
                    std::make_move_iterator(window->end()));
        offset += static_cast<std::int64_t>((*ids)->size());
    }
}

// The file-system test once per folder of tracks, not once per track: a file lies on the file
// system of the folder that holds it, and a library keeps many tracks in each folder.
m3u::SameFileSystem same_file_system_by_folder() {
    return [seen = std::unordered_map<std::string, bool>()](const stdfs::path& file,
                                                            const stdfs::path& folder) mutable {
        const auto [at, inserted] = seen.try_emplace(file.parent_path().native(), false);
        if (inserted) {
            at->second = m3u::on_same_file_system(file, folder);
        }
        return at->second;
    };
}

struct ChosenExport {
    std::int64_t playlist_id = 0;
    std::string name;
    bool relative = false;
    dialogs::DialogEntry entry;
};

// On the blocking pool: the chosen path, the rows, the text, the check and the write.
CommandResult write_chosen_playlist(const AppState& state, const PlaylistExportCommand& command,
                                    const ChosenExport& chosen) {
    auto path =
        dialogs::dialog_path_result(chosen.entry, "Failed to process the selected file path");
    if (!path) {
        return std::unexpected(std::move(path.error()));
    }
    const stdfs::path base = canonical_base_folder(*path);
    auto rows = export_rows(*state.store, chosen.playlist_id);
    if (!rows) {
        return std::unexpected(std::move(rows.error()));
    }
    const std::string text =
        m3u::write_playlist_text(chosen.name, *rows, base, chosen.relative && base.is_absolute(),
                                 same_file_system_by_folder());
    rows->clear();
    auto protected_folders = dialogs::export_protected_folders(state);
    if (!protected_folders) {
        return std::unexpected(std::move(protected_folders.error()));
    }
    if (command.options.before_write) {
        command.options.before_write();
    }
    // The save dialog is where the user agreed to replace an existing file.
    auto written = fs::write_export_file({*path, true}, text, *protected_folders);
    if (!written) {
        return std::unexpected(
            attach_error_source(playlist_export_failed("Could not write the playlist file"),
                                fs::to_app_error(written.error()).source()));
    }
    return json_value(nlohmann::json(true));
}

CommandResult playlist_export(CommandCall& call,
                              const std::shared_ptr<PlaylistExportCommand>& command) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto id = call.arg(cmd::playlist_export::id);
    if (!id) {
        return std::unexpected(id.error());
    }
    auto relative = call.arg(cmd::playlist_export::relative);
    if (!relative) {
        return std::unexpected(relative.error());
    }
    auto dialog_service = call.state<dialogs::DialogService>("dialogs");
    if (!dialog_service) {
        return std::unexpected(dialog_service.error());
    }
    auto turn =
        dialogs::take_dialog_turn(call.app().states().find_or_create<dialogs::NativeDialogFlag>());
    if (!turn) {
        return json_value(nlohmann::json(false));  // another native dialog is open
    }
    auto found = playlists::find_playlist(*(*state)->store, *id);
    if (!found) {
        return std::unexpected(std::move(found.error()));  // the turn goes back with `turn`
    }
    auto run = std::make_shared<PlaylistExportRun>(call.defer(), std::move(*turn));
    auto request = dialogs::add_dialog_filter(
        dialogs::SaveDialogRequest{dialog_title(**state, command->options),
                                   dialogs::sanitize_file_name(found->name) + ".m3u8",
                                   {}},
        "M3U8", {"m3u8", "m3u"});
    (*dialog_service)
        ->pick_save_file(std::move(request), [run, command, app_state = *state, id = *id,
                                              name = found->name, relative = *relative](
                                                 dialogs::DialogAnswer answer) mutable {
            if (!answer) {
                run->finish(json_value(nlohmann::json(false)));
                return;
            }
            const bool posted = command->blocking.post(
                [run, command, app_state,
                 chosen = ChosenExport{id, std::move(name), relative, std::move(*answer)}] {
                    try {
                        run->finish(write_chosen_playlist(*app_state, *command, chosen));
                    } catch (const std::exception& failure) {
                        run->finish(std::unexpected(playlist_export_task_failed(failure.what())));
                    } catch (...) {
                        run->finish(std::unexpected(
                            playlist_export_task_failed("<non-string panic payload>")));
                    }
                });
            if (!posted) {
                run->finish(
                    std::unexpected(playlist_export_task_failed("the blocking pool is closed")));
            }
        });
    return json_null();  // not sent: the reply is deferred
}

}  // namespace

void register_playlist_file_commands(IpcRouter& router, runtime::BlockingPool& blocking,
                                     PlaylistFileCommandOptions options) {
    auto command = std::make_shared<PlaylistExportCommand>(
        PlaylistExportCommand{blocking, std::move(options)});
    router.register_command(
        "playlist_export", [command](CommandCall& call) { return playlist_export(call, command); },
        BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
