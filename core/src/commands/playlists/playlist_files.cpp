// playlist_export, playlist_import_open, playlist_import_confirm and playlist_import_discard.
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "commands/dialog_command_run.hpp"
#include "commands/playlists/playlists_command_state.hpp"
#include "m3u/playlist_reader_seam.hpp"
#include "zuno/core/commands/playlists/playlist_file_commands.hpp"
#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/dialogs/dialog_turn.hpp"
#include "zuno/core/dialogs/export_folders.hpp"
#include "zuno/core/dialogs/sanitize_file_name.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/playlist_files.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/locale/locale.hpp"
#include "zuno/core/m3u/import_summary.hpp"
#include "zuno/core/m3u/playlist_reader.hpp"
#include "zuno/core/m3u/playlist_writer.hpp"
#include "zuno/core/playlists/playlist_files_state.hpp"
#include "zuno/core/playlists/playlists.hpp"
#include "zuno/core/playlists/playlists_state.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/contained.hpp"
#include "zuno/domain/m3u/playlist_import_dto.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/fs/export_file.hpp"
#include "zuno/store/m3u.hpp"
#include "zuno/store/playlists.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::ipc {
namespace {

namespace stdfs = std::filesystem;

// Bounds how many ids one round of export_rows asks the store for, and so how many rows
// load_export_rows is given to fetch at once. It does not limit the playlist, since the loop goes
// on until a window comes back empty.
constexpr std::int64_t kExportIdWindow = 10'000;
constexpr std::string_view kExportTitleKey = "dialogs.export_playlist";
constexpr std::string_view kImportTitleKey = "dialogs.import_playlist";
// Used by both the export and the import when dialog_path_result cannot turn the dialog's entry
// into a path.
constexpr std::string_view kChosenPathMessage = "Failed to process the selected file path";

// What the export, import-open and import-confirm handlers share through one shared_ptr. The
// dialog callbacks and pool tasks hold that pointer too, so the object outlives a handler that has
// already returned.
struct PlaylistFileCommand {
    // A reference, not an owner: the pool must outlive the registered handlers and every callback
    // that may still post to it.
    runtime::BlockingPool& blocking;
    // Optional replacements and hooks: text tables for the dialog titles, a parser, a matcher, and
    // callbacks run just before the export write and just after the import's create. An unset one
    // leaves the built-in behaviour.
    PlaylistFileCommandOptions options;
};

// The chosen language's text, else the English one, else the key.
std::string dialog_title(const AppState& state, const PlaylistFileCommandOptions& options,
                         std::string_view key) {
    const auto& english = options.english_texts ? *options.english_texts : locale::english_table();
    const auto& portuguese =
        options.portuguese_texts ? *options.portuguese_texts : locale::portuguese_brazil_table();
    // Only the exact value "pt-BR" picks the Portuguese table; any other language setting gets
    // English.
    const auto& chosen =
        state.settings->snapshot()->general.language == "pt-BR" ? portuguese : english;
    if (auto text = chosen.find(key)) {
        return std::string(*text);
    }
    // Reached when the chosen table lacks the key. With English already chosen it repeats the same
    // lookup and falls through to the key.
    if (auto text = english.find(key)) {
        return std::string(*text);
    }
    return std::string(key);
}

// The one code for a failed export, whether the write itself failed or the task around it did. The
// message and the attached source or context tell the two apart.
domain::AppError playlist_export_failed(std::string message) {
    return domain::AppError("PLAYLIST_EXPORT_FAILED", domain::Severity::High, std::move(message));
}

// Keeps the message fixed and puts the cause in the context as a JSON string, so a raw exception
// text does not become the error's message.
domain::AppError playlist_export_task_failed(std::string cause) {
    return playlist_export_failed("The playlist export task failed")
        .with_context(nlohmann::json(std::move(cause)));
}

// The folder that holds the chosen file, resolved; empty when there is none or it cannot be.
stdfs::path canonical_base_folder(const stdfs::path& chosen) {
    // Only the parent is resolved, because the chosen file may not exist yet and canonical needs
    // an existing path. A bare "list.m3u8" has an empty parent and gives an empty result.
    const stdfs::path parent = chosen.parent_path();
    if (parent.empty()) {
        return {};
    }
    // The error_code overload reports a missing or unreadable folder through `ec` rather than by
    // throwing. The caller then sees an empty path and writes without relative entries.
    std::error_code ec;
    stdfs::path canonical = stdfs::canonical(parent, ec);
    return ec ? stdfs::path() : canonical;
}

// The playlist's tracks in its order, 10,000 ids at a time.
std::expected<std::vector<m3u::TrackExportRow>, domain::AppError> export_rows(
    const store::Store& store, std::int64_t playlist_id) {
    std::vector<m3u::TrackExportRow> rows;
    // With 25,000 tracks the windows start at 0, 10,000, 20,000 and 25,000; the last is empty and
    // ends the loop. An empty playlist returns no rows at the first step, which is a success.
    for (std::int64_t offset = 0;;) {
        auto ids = store::load_playlist_track_ids(store, playlist_id, offset, kExportIdWindow);
        if (!ids) {
            return std::unexpected(store::store_error_to_app_error(std::move(ids.error())));
        }
        // No value means that the playlist does not exist, unlike an empty list, which means that
        // it has no more tracks. This can also happen on a later window, if the playlist is
        // deleted while the export runs; the rows gathered so far are then dropped.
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
        // Advances by the ids read, not by the rows loaded, because the offset counts positions in
        // the playlist. Counting rows would read some positions again if a window gave fewer rows
        // than ids.
        offset += static_cast<std::int64_t>((*ids)->size());
    }
}

// The values carried from the dialog callback to the pool task. They are held by value because the
// command call that supplied them may be over by the time the task runs.
struct ChosenExport {
    std::int64_t playlist_id = 0;
    std::string name;
    bool relative = false;
    dialogs::DialogEntry entry;
};

// On the blocking pool: the chosen path, the rows, the text, the check and the write.
CommandResult write_chosen_playlist(const AppState& state, const PlaylistFileCommand& command,
                                    const ChosenExport& chosen) {
    auto path = dialogs::dialog_path_result(chosen.entry, kChosenPathMessage);
    if (!path) {
        return std::unexpected(std::move(path.error()));
    }
    // Resolved for every export, but used for relative entries only when they were asked for and
    // the result is absolute. An empty base therefore turns the relative option off instead of
    // failing the export.
    const stdfs::path base = canonical_base_folder(*path);
    auto rows = export_rows(*state.store, chosen.playlist_id);
    if (!rows) {
        return std::unexpected(std::move(rows.error()));
    }
    const std::string text =
        m3u::write_playlist_text(chosen.name, *rows, base, chosen.relative && base.is_absolute(),
                                 m3u::same_file_system_folder_examined_once());
    // The text now holds everything the file needs, so the rows are released before the remaining
    // checks and the write.
    rows->clear();
    // Looked up before the write because write_export_file takes these folders as an argument. If
    // the lookup fails, nothing is written.
    auto protected_folders = dialogs::export_protected_folders(state);
    if (!protected_folders) {
        return std::unexpected(std::move(protected_folders.error()));
    }
    // Runs after every preparation step has succeeded and right before the file is touched.
    if (command.options.before_write) {
        command.options.before_write();
    }
    // The save dialog is where the user agreed to replace an existing file.
    auto written = fs::write_export_file({*path, true}, text, *protected_folders);
    if (!written) {
        // The reply keeps the export's own code and message and takes only the source from the
        // file system error, so callers see one code whatever the cause of the failed write.
        return std::unexpected(
            attach_error_source(playlist_export_failed("Could not write the playlist file"),
                                fs::to_app_error(written.error()).source()));
    }
    return json_value(nlohmann::json(true));
}

// Checks the arguments and services, takes the dialog turn, then opens the save dialog and returns
// with the reply deferred. The dialog callback posts write_chosen_playlist to the pool, and `run`
// carries the reply through both stages. The reply is true once the file is written, and false
// when the dialog was dismissed or another one was open.
CommandResult playlist_export(CommandCall& call,
                              const std::shared_ptr<PlaylistFileCommand>& command) {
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
    // Taken after the argument checks, so a bad call never holds the turn, and before the name
    // lookup, so two exports cannot both go on to open a dialog.
    auto turn =
        dialogs::take_dialog_turn(call.app().states().find_or_create<dialogs::NativeDialogFlag>());
    if (!turn) {
        return json_value(nlohmann::json(false));  // another native dialog is open
    }
    // The name alone: the playlist's counts and covers are not needed here.
    auto found = playlists::find_playlist_name(*(*state)->store, *id);
    if (!found) {
        return std::unexpected(std::move(found.error()));  // the turn goes back with `turn`
    }
    // Takes over both the deferred reply and the dialog turn. From here on, outcomes must go
    // through `run->finish`, because the value this function returns is no longer sent.
    auto run = std::make_shared<DialogCommandRun>(call.defer(), std::move(*turn),
                                                  json_value(nlohmann::json(false)));
    // The playlist name is cleaned for use as a file name, so a playlist called "Mix" is offered
    // as "Mix.m3u8". The filter also admits "m3u".
    auto request = dialogs::add_dialog_filter(
        dialogs::SaveDialogRequest{dialog_title(**state, command->options, kExportTitleKey),
                                   dialogs::sanitize_file_name(*found) + ".m3u8",
                                   {}},
        "M3U8", {"m3u8", "m3u"});
    (*dialog_service)
        ->pick_save_file(std::move(request), [run, command, app_state = *state, id = *id,
                                              name = *found, relative = *relative](
                                                 dialogs::DialogAnswer answer) mutable {
            // An empty answer means that no file was chosen; it is a normal false reply, not an
            // error.
            if (!answer) {
                run->finish(json_value(nlohmann::json(false)));
                return;
            }
            // The callback only hands the work over; the database reads and the write happen on
            // the pool. The captures are handles and values, with no reference to `call`, whose
            // handler may have returned long before.
            const bool posted = command->blocking.post(
                [run, command, app_state,
                 chosen = ChosenExport{id, std::move(name), relative, std::move(*answer)}] {
                    // An exception must end as a reply here, since no caller is waiting to catch
                    // it and the command would otherwise be left without its own error.
                    try {
                        run->finish(write_chosen_playlist(*app_state, *command, chosen));
                    } catch (const std::exception& failure) {
                        run->finish(std::unexpected(playlist_export_task_failed(failure.what())));
                    } catch (...) {
                        run->finish(std::unexpected(
                            playlist_export_task_failed("<non-string panic payload>")));
                    }
                });
            // A refused post means that the task will not run, so this branch has to finish the
            // reply itself.
            if (!posted) {
                run->finish(
                    std::unexpected(playlist_export_task_failed("the blocking pool is closed")));
            }
        });
    return json_null();  // not sent: the reply is deferred
}

// --- The import ---

domain::AppError playlist_file_invalid(std::string message, std::string cause) {
    return attach_error_source(
        domain::AppError("PLAYLIST_FILE_INVALID", domain::Severity::Warning, std::move(message)),
        std::move(cause));
}

// Turns an optional member of the app state into a handler result. A null member is refused with a
// text naming the field and the command; otherwise the returned copy of the pointer keeps the
// object alive across the dialog and the pool task.
template <class T>
std::expected<std::shared_ptr<T>, CommandFailure> member_state(CommandCall& call,
                                                               const std::shared_ptr<T>& member,
                                                               std::string_view field) {
    if (!member) {
        return std::unexpected(PlainRejection{missing_state_text(field, call.command())});
    }
    return member;
}

// The file's name without its last extension, as text; empty when the path has no file name.
std::string fallback_playlist_name(const stdfs::path& chosen) {
    // A path that ends in a separator, such as "lists/", has no file name.
    if (!chosen.has_filename()) {
        return {};
    }
    // Only the last extension goes: "road.trip.m3u8" gives "road.trip". The native bytes need not
    // be valid UTF-8, hence the lossy conversion.
    return domain::text::utf8_lossy(chosen.stem().native());
}

// An error that the reader returns passes through unchanged; only a thrown one is rewritten as
// PLAYLIST_FILE_INVALID. The parser from the options replaces just the parsing step, through
// read_playlist_file_with.
std::expected<domain::m3u::M3uPlaylist, domain::AppError> read_chosen_file(
    const stdfs::path& path, const PlaylistFileCommandOptions& options) {
    try {
        return options.parse_playlist ? m3u::read_playlist_file_with(path, options.parse_playlist)
                                      : m3u::read_playlist_file(path);
    } catch (...) {
        // current_exception has to be read inside the handler, while the exception is still being
        // handled.
        return std::unexpected(
            playlist_file_invalid("The playlist reading task failed",
                                  domain::panic_payload_message(std::current_exception())));
    }
}

// Takes its inputs by value because both matchers consume them. As in read_chosen_file, returned
// errors pass through and thrown ones become PLAYLIST_FILE_INVALID, here with a matching message.
std::expected<std::vector<m3u::EntryMatch>, domain::AppError> match_chosen_entries(
    std::vector<domain::m3u::M3uEntry> entries, store::TrackMatchIndex index,
    stdfs::path base_folder, std::vector<stdfs::path> library_folders,
    const PlaylistFileCommandOptions& options) {
    try {
        if (options.match_entries) {
            return options.match_entries(std::move(entries), std::move(index),
                                         std::move(base_folder), std::move(library_folders));
        }
        return m3u::match_playlist_entries(std::move(entries), std::move(index),
                                           std::move(base_folder), std::move(library_folders));
    } catch (...) {
        return std::unexpected(
            playlist_file_invalid("The playlist matching task failed",
                                  domain::panic_payload_message(std::current_exception())));
    }
}

// On the blocking pool, once a file was chosen: the path, the library folders, the reader, the
// rows and their index, the matcher, then the token, the summary and the swap. Only the
// database and the chosen file are read; every failure leaves the waiting import as it was and
// takes no token.
CommandResult open_chosen_playlist(const AppState& state, playlists::PlaylistFilesState& files,
                                   const PlaylistFileCommand& command,
                                   const dialogs::DialogEntry& entry) {
    auto path = dialogs::dialog_path_result(entry, kChosenPathMessage);
    if (!path) {
        return std::unexpected(std::move(path.error()));
    }
    auto folders = dialogs::library_folders(state);
    if (!folders) {
        return std::unexpected(std::move(folders.error()));
    }
    auto parsed = read_chosen_file(*path, command.options);
    if (!parsed) {
        return std::unexpected(std::move(parsed.error()));
    }
    // The tables are built side by side on the pool this body already runs on.
    auto index = store::load_track_match_index(
        *state.store,
        [&command](std::function<void()> task) { return command.blocking.post(std::move(task)); });
    // The loader is handed the result of each post, so it can tell when the pool refuses a task.
    if (!index) {
        return std::unexpected(store::store_error_to_app_error(std::move(index.error())));
    }
    // The parent as the dialog gave it, not resolved as the export's base folder is.
    stdfs::path base_folder = path->parent_path();
    const std::string fallback_name = fallback_playlist_name(*path);
    // The summary walks the entries beside their outcomes: the matcher gets its own copy.
    auto outcomes = match_chosen_entries(parsed->entries, std::move(*index), std::move(base_folder),
                                         std::move(*folders), command.options);
    if (!outcomes) {
        return std::unexpected(std::move(outcomes.error()));
    }
    // Taken after the last step that can return an error, which is what keeps failed opens from
    // using up tokens.
    const std::uint32_t token = files.take_import_token();
    auto summary = m3u::summarize_playlist_import(*parsed, *outcomes, fallback_name);
    // The same number goes into the preview and into the waiting import, because
    // playlist_import_confirm finds the import by the token the preview reported.
    summary.preview.token = token;
    // Written before the swap, so the waiting import is replaced only once the reply for the new
    // one exists.
    JsonReply reply{domain::wire::write_json(summary.preview)};
    files.put_pending_import({token, std::move(summary.track_ids), summary.unmatched_total});
    return reply;
}

// Same course as playlist_export: checks, dialog turn, deferred reply, then the work on the pool.
// A dismissed dialog and one refused because another is open both answer null, while a file that
// was read answers with its preview. Nothing is created in the playlists yet; that waits for
// playlist_import_confirm.
CommandResult playlist_import_open(CommandCall& call,
                                   const std::shared_ptr<PlaylistFileCommand>& command) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    // Checked before the dialog opens, so a missing state fails at once instead of after the user
    // has picked a file.
    auto files = member_state(call, (*state)->playlist_files, "playlist_files");
    if (!files) {
        return std::unexpected(files.error());
    }
    auto dialog_service = call.state<dialogs::DialogService>("dialogs");
    if (!dialog_service) {
        return std::unexpected(dialog_service.error());
    }
    auto turn =
        dialogs::take_dialog_turn(call.app().states().find_or_create<dialogs::NativeDialogFlag>());
    if (!turn) {
        return json_null();  // another native dialog is open
    }
    auto run = std::make_shared<DialogCommandRun>(call.defer(), std::move(*turn), json_null());
    auto request = dialogs::add_dialog_filter(
        dialogs::OpenDialogRequest{dialog_title(**state, command->options, kImportTitleKey), {}},
        "M3U", {"m3u8", "m3u"});
    (*dialog_service)
        ->pick_open_file(std::move(request), [run, command, app_state = *state,
                                              files = *files](dialogs::DialogAnswer answer) {
            if (!answer) {
                run->finish(json_null());
                return;
            }
            const bool posted = command->blocking.post(
                [run, command, app_state, files, entry = std::move(*answer)] {
                    run->finish(open_chosen_playlist(*app_state, *files, *command, entry));
                });
            // As in the export, a task the pool refused never runs, so the error is sent from
            // here.
            if (!posted) {
                run->finish(std::unexpected(playlist_file_invalid(
                    "The playlist reading task failed", "the blocking pool is closed")));
            }
        });
    return json_null();  // not sent: the reply is deferred
}

// Answered when copy_pending_import has nothing for the given token.
domain::AppError nothing_pending() {
    return domain::AppError("PLAYLIST_IMPORT_NOTHING_PENDING", domain::Severity::Warning,
                            "No playlist file is waiting to be imported");
}

// The waiting import under `token` made a manual playlist. Once the playlist is committed the
// import is dropped before the playlist is read back, so a failing read-back answers its error
// without leaving the import to be confirmed (and created) a second time.
CommandResult playlist_import_confirm(CommandCall& call,
                                      const std::shared_ptr<PlaylistFileCommand>& command) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto token = call.arg(cmd::playlist_import_confirm::token);
    if (!token) {
        return std::unexpected(token.error());
    }
    auto name = call.arg(cmd::playlist_import_confirm::name);
    if (!name) {
        return std::unexpected(name.error());
    }
    auto files = member_state(call, (*state)->playlist_files, "playlist_files");
    if (!files) {
        return std::unexpected(files.error());
    }
    auto playlists_state = playlists_state_of(call);
    if (!playlists_state) {
        return std::unexpected(playlists_state.error());
    }
    // Checked before the token is looked up, so a bad name is reported even when no import is
    // waiting, and the import stays for another try.
    auto clean_name = validate_playlist_name("playlist name", *name);
    if (!clean_name) {
        return std::unexpected(std::move(clean_name.error()));
    }
    // Works on a copy: if the create fails or the playlist limit is reached, the import still
    // waits and the same token can be confirmed again.
    auto pending = (*files)->copy_pending_import(*token);
    if (!pending) {
        return std::unexpected(nothing_pending());
    }
    const auto& playlists = **playlists_state;
    // One clock serves both the creation time and the read-back below.
    const auto clock = pinned_smart_clock(playlists);
    auto created = store::create_playlist(playlists.store, *clean_name, std::nullopt,
                                          pending->track_ids, clock());
    if (!created) {
        return std::unexpected(store::store_error_to_app_error(std::move(created.error())));
    }
    // A create that succeeded as a call but holds no PlaylistCreated is answered as the playlist
    // limit being reached.
    const auto* made = std::get_if<store::PlaylistCreated>(&*created);
    if (made == nullptr) {
        return std::unexpected(playlists::playlist_limit_reached());
    }
    // Runs between the commit and the dropping of the import.
    if (command->options.after_import_create) {
        command->options.after_import_create();
    }
    (*files)->clear_pending_import(*token);  // an import opened meanwhile stays
    // Sent before the read-back, so listeners hear of the new playlist even when reading it back
    // fails.
    events::emit_collections_changed(call.app(), events::CollectionScope::Playlists);
    auto found = playlists::find_playlist(playlists.store, made->id, clock);
    if (!found) {
        return std::unexpected(std::move(found.error()));
    }
    // The counts come from the copied import, not from the new playlist, and are narrowed to 32
    // bits for the reply.
    const domain::PlaylistImportResultDto result{std::move(*found),
                                                 domain::saturate_u32(pending->track_ids.size()),
                                                 domain::saturate_u32(pending->unmatched_total)};
    return JsonReply{domain::wire::write_json(result)};
}

// Inline; never fails.
CommandResult playlist_import_discard(CommandCall& call) {
    auto state = call.state<AppState>();
    // A missing state or member is passed over and still answers null. No token is asked for, so
    // whichever import is waiting is dropped.
    if (state && (*state)->playlist_files) {
        (*state)->playlist_files->discard_pending_import();
    }
    return json_null();
}

}  // namespace

// Builds the one shared command object and hands it to three handlers. The pool given here is the
// one the dialog callbacks post to, so it must stay alive as long as the router can run these
// commands.
void register_playlist_file_commands(IpcRouter& router, runtime::BlockingPool& blocking,
                                     PlaylistFileCommandOptions options) {
    auto command =
        std::make_shared<PlaylistFileCommand>(PlaylistFileCommand{blocking, std::move(options)});
    // The body itself reads the database for the playlist's name, so it is registered for the
    // blocking pool.
    router.register_command(
        "playlist_export", [command](CommandCall& call) { return playlist_export(call, command); },
        BodyPool::Blocking);
    router.register_command(
        "playlist_import_open",
        [command](CommandCall& call) { return playlist_import_open(call, command); },
        BodyPool::Blocking);
    router.register_command(
        "playlist_import_confirm",
        [command](CommandCall& call) { return playlist_import_confirm(call, command); },
        BodyPool::Blocking);
    // Registered without a body pool and without the shared command object, because it touches
    // neither the database nor a file.
    router.register_command("playlist_import_discard", &playlist_import_discard);
}

}  // namespace zuno::core::ipc
