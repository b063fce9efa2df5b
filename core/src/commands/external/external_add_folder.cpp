// external_add_folder: the folder an opened file lives in, taken from the registry of opened
// files (never from the page), asked about and registered as a library root. The canonical form
// and the registration run on the blocking pool; the question is answered through a deferred
// reply, so no thread waits for the user.
#include <string>
#include <system_error>
#include <utility>

#include "zuno/core/commands/external/external_commands.hpp"
#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/external/external_file_registry.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/reports.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/library/library_folder_checks.hpp"
#include "zuno/core/library/library_roots.hpp"
#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/runtime/async_runtime.hpp"
#include "zuno/core/settings/settings_language.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::ipc {
namespace {

// Used when the registry has no usable path for the id, before anything touches the disk.
domain::AppError opened_file_gone() {
    return domain::AppError("TRACK_NOT_FOUND", domain::Severity::Warning,
                            "This opened file is no longer available");
}

// Same code as above, but for a file that is still registered while its folder can't be resolved
// on disk.
domain::AppError opened_folder_gone() {
    return domain::AppError("TRACK_NOT_FOUND", domain::Severity::Warning,
                            "The folder of this opened file is no longer available");
}

// Without settings the question is asked in English, so a missing settings service doesn't block
// the command.
const locale::LocaleTable& add_folder_table(const AppState& state) {
    if (!state.settings) {
        return locale::english_table();
    }
    return locale::current_locale_table(SettingsLanguage(*state.settings));
}

// Builds the question from the canonical folder, so the user confirms the very path that would be
// registered.
dialogs::MessageDialogRequest add_folder_question(const locale::LocaleTable& table,
                                                  const std::filesystem::path& folder) {
    dialogs::MessageDialogRequest request;
    request.kind = dialogs::MessageKind::Information;
    request.buttons = dialogs::MessageButtons::OkCancel;
    request.title = std::string(locale::locale_text_or_english(table, "dialogs.add_folder_title"));
    // A folder name need not be valid Unicode. The lossy form is for display only; the
    // registration uses the original path.
    const auto shown = domain::text::utf8_lossy(folder.native());
    request.body = locale::locale_format(table, "dialogs.add_folder_body", {{"folder", shown}});
    request.captions = {
        std::string(locale::locale_text_or_english(table, "dialogs.add_folder_ok")),
        std::string(locale::locale_text_or_english(table, "dialogs.drop_folder_cancel"))};
    return request;
}

// What the steps after the look-up share.
struct AddFolderRun {
    // Held by shared pointer and passed from the pool to the dialog callback and back to the pool.
    // It owns the state and the dialog service, so both stay alive while the user decides. A step
    // either answers `reply` and stops, or passes the run on.
    AppHandle app;
    std::shared_ptr<AppState> state;
    std::shared_ptr<dialogs::DialogService> dialogs;
    ExternalCommandServices services;
    DeferredReply reply;
};

// On the blocking pool, once the user confirmed.
void register_confirmed_folder(const AddFolderRun& run, const std::filesystem::path& folder) {
    // Uses the store and the syncer without checking them; the command made sure of both before it
    // created the run.
    auto root = library::register_library_root(*run.state->store, *run.state->library_sync, folder);
    if (!root) {
        run.reply.answer(std::unexpected(std::move(root.error())));
        return;
    }
    // Sent only after a successful registration, and before the reply, so a refused folder causes
    // no refresh.
    events::emit_library_changed(run.app);
    run.reply.answer(json_null());
}

// On the blocking pool: the canonical folder, the system-folder check and the question.
void ask_about_folder(std::shared_ptr<AddFolderRun> run, const std::filesystem::path& parent) {
    std::error_code error;
    // Resolves symbolic links and dot segments, so the check below sees the real location: a link
    // in the music folder that points at a system folder is judged by its target. The error-code
    // form reports a folder that has vanished without throwing.
    auto folder = std::filesystem::canonical(parent, error);
    if (error) {
        run->reply.answer(std::unexpected(opened_folder_gone()));
        return;
    }
    // Stays empty when there is no lookup or it finds no home; the check then works without one.
    std::optional<std::filesystem::path> home;
    if (run->services.home_folder) {
        home = run->services.home_folder();
    }
    if (library::is_system_folder(folder, home)) {
        run->reply.answer(json_null());  // never a root: no question asked
        return;
    }
    auto request = add_folder_question(add_folder_table(*run->state), folder);
    // A copy of its own, because `run` is moved into the callback below. It keeps the service
    // alive through the call even if the callback, and the run with it, is destroyed before
    // `show_message` returns.
    auto service = run->dialogs;
    service->show_message(std::move(request),
                          [run = std::move(run), folder](dialogs::MessageAnswer answer) {
                              // Declining is a normal outcome and answers null, as a successful
                              // registration does; the page learns of an added folder through the
                              // library event.
                              if (answer != dialogs::MessageAnswer::Ok) {
                                  run->reply.answer(json_null());
                                  return;
                              }
                              // Registration works on the store, so it goes back to the blocking
                              // pool instead of running on the thread that delivers the answer.
                              run->state->library_sync->runtime->blocking().post(
                                  [run, folder] { register_confirmed_folder(*run, folder); });
                          });
}

CommandResult external_add_folder(CommandCall& call, const ExternalCommandServices& services) {
    auto id = call.arg(cmd::external_add_folder::track_id);
    if (!id) {
        return std::unexpected(id.error());
    }
    // Opened files have ids below zero: -3 goes on to the look-up, while 0 and 12 are refused as
    // invalid.
    if (*id >= 0) {
        return std::unexpected(invalid_argument("external track id"));
    }
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    // Stays empty when there is no registry, which then gives the same answer as an unknown id.
    std::optional<std::filesystem::path> file;
    if ((*state)->external_files) {
        file = external::find_opened_file(*(*state)->external_files, *id);
    }
    // The path needs a real folder above it. `/music/a.flac` gives `/music`; a bare `a.flac` has
    // no parent, and `/` is its own parent, so both are refused.
    if (!file || !file->has_parent_path() || file->parent_path() == *file) {
        return std::unexpected(opened_file_gone());
    }
    auto dialog_service = call.state<dialogs::DialogService>("dialogs");
    if (!dialog_service) {
        return std::unexpected(dialog_service.error());
    }
    const auto& syncer = (*state)->library_sync;
    if (!(*state)->store || !syncer || syncer->runtime == nullptr) {
        return std::unexpected(call.state<librarysync::LibrarySyncer>("library_sync").error());
    }
    auto run = std::make_shared<AddFolderRun>(
        AddFolderRun{call.app(), *state, *dialog_service, services, call.defer()});
    // The folder path is copied into the task because `file` is a local that is gone once the
    // command returns.
    syncer->runtime->blocking().post([run, parent = file->parent_path()]() mutable {
        ask_about_folder(std::move(run), parent);
    });
    return json_null();  // not sent: the reply is deferred
}

}  // namespace

void register_external_commands(IpcRouter& router, ExternalCommandServices services) {
    // A caller may supply its own home lookup; the real one is filled in only where none was
    // given.
    if (!services.home_folder) {
        services.home_folder = [] { return library::user_home_folder(); };
    }
    router.register_command("external_add_folder", [services](CommandCall& call) {
        return external_add_folder(call, services);
    });
}

}  // namespace zuno::core::ipc
