// lyrics_import and lyrics_export: a lyrics file the user picks kept as the user's own text, and
// a track's stored text saved where the user picks. Both hold the one native-dialog turn from
// before their dialog until their answer, file work included.
#include <atomic>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/dialog_command_run.hpp"
#include "zuno/core/catalog/lyrics_writes.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/commands/lyrics/lyrics_commands.hpp"
#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/dialogs/dialog_turn.hpp"
#include "zuno/core/dialogs/export_folders.hpp"
#include "zuno/core/dialogs/sanitize_file_name.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/lyrics.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/locale/locale.hpp"
#include "zuno/core/lyrics/choose_lyrics.hpp"
#include "zuno/core/lyrics/lyrics_file.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/core/settings/settings_language.hpp"
#include "zuno/domain/contained.hpp"
#include "zuno/fs/export_file.hpp"
#include "zuno/lyrics/parse.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::ipc {
namespace {

// Shared by both commands, for a dialog entry that cannot be turned into a path.
constexpr std::string_view kLyricsChosenPathMessage = "Failed to process the selected file path";
constexpr std::string_view kLyricsFilterName = "LRC";

// One instance is shared by both commands and by their pending dialog callbacks and pool jobs. The
// pool is held by reference, so it must outlive all of them.
struct LyricsFileCommand {
    runtime::BlockingPool& blocking;
    LyricsFileCommandOptions options;
};

// The language is read from the settings at each call, so a language change shows in the next
// dialog. A key that the current table lacks falls back to the English text.
std::string lyrics_dialog_title(const AppState& state, std::string_view key) {
    const auto& table = locale::current_locale_table(SettingsLanguage(*state.settings));
    return std::string(locale::locale_text_or_english(table, key));
}

// Used for opening and for saving, so both dialogs offer the same two endings, including the txt
// that the export suggests for plain lyrics.
std::vector<std::string> lyrics_file_extensions() {
    return {"lrc", "txt"};
}

// --- The import ---

domain::AppError lyrics_import_task_failed(std::string cause) {
    // High severity, because the work broke off or never started. A file that was read and refused
    // gets the same code as a Warning instead, so the severity and the message tell the two apart.
    return attach_error_source(domain::AppError("LYRICS_FILE_INVALID", domain::Severity::High,
                                                "The lyrics import task failed"),
                               std::move(cause));
}

domain::AppError not_a_lyrics_file(std::string_view refusal) {
    return domain::AppError("LYRICS_FILE_INVALID", domain::Severity::Warning,
                            "Not a lyrics file: " + std::string(refusal));
}

// On the blocking pool, once a file was chosen: the path, the file check inside its guard, then
// the save. Nothing is stored unless every step passed.
CommandResult import_chosen_lyrics(const AppState& state, const LyricsFileCommand& command,
                                   std::int64_t track_id, const dialogs::DialogEntry& entry) {
    // The entry comes from the dialog and may not be usable as a path, so it is converted first
    // and a failure ends the import here.
    auto path = dialogs::dialog_path_result(entry, kLyricsChosenPathMessage);
    if (!path) {
        return std::unexpected(std::move(path.error()));
    }
    // The options may bring their own parser. With none set, the call goes to parse_lrc.
    const lyrics::LyricsParser parse =
        command.options.parse ? command.options.parse : &zuno::lyrics::parse_lrc;
    // The guard turns a failure inside the reading or parsing into a value. The outer result then
    // says whether the check ran through, the inner one whether the file was accepted.
    auto checked = domain::run_contained([&] { return lyrics::read_lyrics_file(*path, parse); });
    if (!checked) {
        return std::unexpected(lyrics_import_task_failed(std::move(checked.error().message)));
    }
    // The file was read but is not usable as lyrics. The refusal text is added to the message for
    // the user.
    if (!*checked) {
        return std::unexpected(not_a_lyrics_file(checked->error()));
    }
    // The double dereference passes the guard's result and then the file's result to reach the
    // record, so it is valid only after both tests above.
    if (auto saved = catalog::save_user_lyrics(*state.catalog, **checked, track_id); !saved) {
        return std::unexpected(std::move(saved.error()));
    }
    return json_value(nlohmann::json(true));
}

// Runs in three stages. The checks happen in this call, the dialog answers later through a
// callback, and a pool job then reads and saves the file. Errors before the reply is deferred are
// returned, and everything after that is answered through run->finish.
CommandResult lyrics_import(CommandCall& call, const std::shared_ptr<LyricsFileCommand>& command) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto id = call.arg(cmd::lyrics_import::track_id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    if (auto checked = validate_id(*id, "track id"); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    // No dialog for a track that is gone.
    auto track = catalog::find_track_by_id(*(*state)->catalog, *id);
    if (!track) {
        return std::unexpected(std::move(track.error()));
    }
    // Fetched before the turn is taken, so a missing dialog service is reported without occupying
    // the turn.
    auto dialog_service = call.state<dialogs::DialogService>("dialogs");
    if (!dialog_service) {
        return std::unexpected(std::move(dialog_service.error()));
    }
    // The flag lives in the application's states and is shared with the export and the cover
    // picker, so one open dialog keeps the others from opening. A busy turn is answered with
    // false, just like a dialog without a choice.
    auto turn =
        dialogs::take_dialog_turn(call.app().states().find_or_create<dialogs::NativeDialogFlag>());
    if (!turn) {
        return json_value(nlohmann::json(false));  // another native dialog is open
    }
    // From here the reply is deferred and belongs to the run together with the turn, so no error
    // may be returned below this line. The shared pointer keeps both alive while they pass from
    // this call to the callback and on to the pool job.
    auto run = std::make_shared<DialogCommandRun>(call.defer(), std::move(*turn),
                                                  json_value(nlohmann::json(false)));
    auto request = dialogs::add_dialog_filter(
        dialogs::OpenDialogRequest{lyrics_dialog_title(**state, "dialogs.import_lyrics"), {}},
        std::string(kLyricsFilterName), lyrics_file_extensions());
    (*dialog_service)
        ->pick_open_file(std::move(request), [run, command, app_state = *state,
                                              track_id = track->id](dialogs::DialogAnswer answer) {
            // An answer without an entry means that nothing was chosen. That is a normal end with
            // false, not an error.
            if (!answer) {
                run->finish(json_value(nlohmann::json(false)));
                return;
            }
            // The file work goes to the pool and does not run inside the dialog's callback. The
            // job holds copies of the shared pointers, so the state and the command stay alive
            // after this call has returned.
            const bool posted = command->blocking.post(
                [run, command, app_state, track_id, entry = std::move(*answer)] {
                    // Whatever is thrown, including from the save, becomes the reply. Otherwise
                    // the exception would leave the job and the caller would not learn the cause.
                    try {
                        run->finish(import_chosen_lyrics(*app_state, *command, track_id, entry));
                    } catch (...) {
                        run->finish(std::unexpected(lyrics_import_task_failed(
                            domain::panic_payload_message(std::current_exception()))));
                    }
                });
            // A pool that takes no more work will not run the job, so the answer has to be given
            // here.
            if (!posted) {
                run->finish(
                    std::unexpected(lyrics_import_task_failed("the blocking pool is closed")));
            }
        });
    return json_null();  // not sent: the reply is deferred
}

// --- The export ---

domain::AppError lyrics_export_failed(std::string message) {
    // Shared by the broken-off task and the failed write, which differ in their message but carry
    // the same code.
    return domain::AppError("LYRICS_EXPORT_FAILED", domain::Severity::High, std::move(message));
}

domain::AppError lyrics_export_task_failed(std::string cause) {
    return attach_error_source(lyrics_export_failed("The lyrics export task failed"),
                               std::move(cause));
}

// On the blocking pool, once a destination was chosen: the path, the protected folders, the
// checks and the write through a temporary file. The bytes are the stored text as it stands.
CommandResult write_chosen_lyrics(const AppState& state, const LyricsFileCommand& command,
                                  const std::string& content, const dialogs::DialogEntry& entry) {
    // The same conversion as in the import, with the same message for an entry that is no usable
    // path.
    auto path = dialogs::dialog_path_result(entry, kLyricsChosenPathMessage);
    if (!path) {
        return std::unexpected(std::move(path.error()));
    }
    // The folders are worked out from the application state when the job runs. If that fails,
    // nothing is written, because the write could not be checked against them.
    auto protected_folders = dialogs::export_protected_folders(state);
    if (!protected_folders) {
        return std::unexpected(std::move(protected_folders.error()));
    }
    // Optional hook, called after the path and the folders are settled and right before the write.
    if (command.options.before_write) {
        command.options.before_write();
    }
    // The save dialog is where the user agreed to replace an existing file.
    auto written = fs::write_export_file({*path, true}, content, *protected_folders);
    // The file error is converted just to take its source. The user sees one general message, and
    // the detail travels along as the cause.
    if (!written) {
        return std::unexpected(
            attach_error_source(lyrics_export_failed("Could not write the lyrics file"),
                                fs::to_app_error(written.error()).source()));
    }
    return json_value(nlohmann::json(true));
}

// Picks the text before the dialog opens and writes it after the answer. A track without matching
// lyrics therefore fails at once, without asking the user for a destination first.
CommandResult lyrics_export(CommandCall& call, const std::shared_ptr<LyricsFileCommand>& command) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto id = call.arg(cmd::lyrics_export::track_id);
    if (!id) {
        return std::unexpected(std::move(id.error()));
    }
    auto source = call.arg(cmd::lyrics_export::source);
    if (!source) {
        return std::unexpected(std::move(source.error()));
    }
    if (auto checked = validate_id(*id, "track id"); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    const auto& catalog = *(*state)->catalog;
    auto track = catalog::find_track_by_id(catalog, *id);
    if (!track) {
        return std::unexpected(std::move(track.error()));
    }
    // Reads the stored rows of the track. The choice among them is left to choose_lyrics, which
    // gets the requested source.
    auto rows = store::list_stored_lyrics(catalog.store, track->id);
    if (!rows) {
        return std::unexpected(store::store_error_to_app_error(std::move(rows.error())));
    }
    auto chosen = lyrics::choose_lyrics(std::move(*rows), *source).chosen;
    if (!chosen) {
        return std::unexpected(
            domain::AppError("LYRICS_NOT_FOUND", domain::Severity::Warning, "No lyrics to export"));
    }
    // Plain text gets txt, and every other kind gets lrc. It is worked out before the content is
    // moved into the callback and is used for the suggested name.
    const std::string_view extension =
        chosen->kind == store::StoredLyricsKind::Plain ? "txt" : "lrc";
    auto dialog_service = call.state<dialogs::DialogService>("dialogs");
    if (!dialog_service) {
        return std::unexpected(std::move(dialog_service.error()));
    }
    // Taken after all the checks that can refuse the call, so a refused export does not hold up
    // another dialog.
    auto turn =
        dialogs::take_dialog_turn(call.app().states().find_or_create<dialogs::NativeDialogFlag>());
    if (!turn) {
        return json_value(nlohmann::json(false));  // another native dialog is open
    }
    // As in the import, this is the point after which errors go through run->finish and are no
    // longer returned.
    auto run = std::make_shared<DialogCommandRun>(call.defer(), std::move(*turn),
                                                  json_value(nlohmann::json(false)));
    // The suggested name is the cleaned title plus the extension. A title that cleans to Song
    // gives Song.txt for plain lyrics and Song.lrc otherwise.
    auto request = dialogs::add_dialog_filter(
        dialogs::SaveDialogRequest{
            lyrics_dialog_title(**state, "dialogs.export_lyrics"),
            dialogs::sanitize_file_name(track->title) + "." + std::string(extension),
            {}},
        std::string(kLyricsFilterName), lyrics_file_extensions());
    (*dialog_service)
        ->pick_save_file(std::move(request), [run, command, app_state = *state,
                                              content = std::move(chosen->content)](
                                                 dialogs::DialogAnswer answer) mutable {
            // No destination was chosen, so the answer is false and the captured text is dropped
            // with the callback.
            if (!answer) {
                run->finish(json_value(nlohmann::json(false)));
                return;
            }
            // The callback is mutable so that it can move the text on to the job, which means it
            // serves a single answer. The text was captured before the dialog opened, so a change
            // to the stored lyrics in the meantime does not reach the file.
            const bool posted =
                command->blocking.post([run, command, app_state, content = std::move(content),
                                        entry = std::move(*answer)] {
                    // Covers the before_write hook and the write alike: whatever is thrown becomes
                    // the export task error with its message as the cause.
                    try {
                        run->finish(write_chosen_lyrics(*app_state, *command, content, entry));
                    } catch (...) {
                        run->finish(std::unexpected(lyrics_export_task_failed(
                            domain::panic_payload_message(std::current_exception()))));
                    }
                });
            // The job was not accepted, so the failure is answered from the callback itself.
            if (!posted) {
                run->finish(
                    std::unexpected(lyrics_export_task_failed("the blocking pool is closed")));
            }
        });
    return json_null();  // not sent: the reply is deferred
}

}  // namespace

// Separate from the registration of the other lyrics commands, because these two need the pool
// itself to post work to after their dialog has been answered.
void register_lyrics_file_commands(IpcRouter& router, runtime::BlockingPool& blocking,
                                   LyricsFileCommandOptions options) {
    // Shared and not copied into each closure, because callbacks and jobs may still use it after
    // the command body has returned.
    auto command =
        std::make_shared<LyricsFileCommand>(LyricsFileCommand{blocking, std::move(options)});
    router.register_command(
        cmd::lyrics_import::command_name,
        [command](CommandCall& call) { return lyrics_import(call, command); }, BodyPool::Blocking);
    router.register_command(
        cmd::lyrics_export::command_name,
        [command](CommandCall& call) { return lyrics_export(call, command); }, BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
