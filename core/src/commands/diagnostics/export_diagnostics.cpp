// export_diagnostics.
#include <atomic>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/dialog_answer_path.hpp"
#include "zuno/core/audio/engine_link.hpp"
#include "zuno/core/commands/diagnostics/export_diagnostics_command.hpp"
#include "zuno/core/diagnostics/write_diagnostics_file.hpp"
#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/diagnostics.hpp"
#include "zuno/core/locale/locale.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/version.hpp"
#include "zuno/domain/utc_date_time.hpp"

namespace zuno::core::ipc {
namespace {

// One export between the dialog and its answer. A run dropped without an answer (a dialog
// answer that never comes, a task that never runs) answers false.
class DiagnosticsExportRun {
  public:
    // Takes over the deferred reply, so from here on the command's answer goes out through
    // `finish` alone.
    explicit DiagnosticsExportRun(DeferredReply reply) : reply_(std::move(reply)) {}
    // The pending callbacks and tasks hold the run by shared pointer, so this runs when the last
    // of them lets go. After a normal answer the flag is already set and the `false` built here is
    // discarded.
    ~DiagnosticsExportRun() { finish(json_value(nlohmann::json(false))); }
    DiagnosticsExportRun(const DiagnosticsExportRun&) = delete;
    DiagnosticsExportRun& operator=(const DiagnosticsExportRun&) = delete;

    // The exchange sets the flag and reads its old value in one step, so when two threads race
    // here one sends its result and the other's is dropped. After a successful write, for example,
    // `true` is sent and the destructor's later `false` goes nowhere.
    void finish(CommandResult result) {
        if (!finished_.exchange(true)) {
            reply_.answer(std::move(result));
        }
    }

  private:
    // Destroyed only after the destructor body has run, so the fallback answer can still use it.
    DeferredReply reply_;
    std::atomic<bool> finished_{false};
};

// Shared by every export of one registration. The runtime is held by reference, so it has to
// outlive the registered command and any export still under way.
struct ExportCommand {
    runtime::AsyncRuntime& runtime;
    DiagnosticsExportServices services;
};

// For failures of the task machinery and for exceptions, with the cause attached as the error's
// source. Errors the writer returns keep their own code and don't pass through here.
domain::AppError diagnostics_task_failed(std::string cause) {
    return domain::attach_error_source(
        domain::AppError("DIAGNOSTICS_EXPORT_FAILED", domain::Severity::High,
                         "The diagnostics export task failed"),
        std::move(cause));
}

// Whole seconds in UTC with "Z", whatever the machine's zone.
std::string creation_time(std::chrono::system_clock::time_point now) {
    // Rounds toward the earlier second, also before 1970: 12.9 s becomes 12, and -0.5 s becomes
    // -1, where a plain cast would give 0.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
    // A time that can't be expressed as a UTC date leaves the text empty instead of failing the
    // export.
    const auto at = domain::UtcDateTime::from_unix(seconds, 0);
    return at ? at->to_rfc3339() : std::string();
}

// The library folders, then the program's configuration, local and logs folders.
std::vector<std::filesystem::path> diagnostics_protected_folders(
    const std::vector<std::string>& library_folders, const AppFolders& folders) {
    // The range constructor turns each folder string into a path; the result keeps the order of
    // the library folders and may hold duplicates.
    std::vector<std::filesystem::path> out(library_folders.begin(), library_folders.end());
    out.push_back(folders.roots.config);
    out.push_back(folders.roots.local);
    out.push_back(folders.roots.logs);
    return out;
}

// On the asynchronous pool after the dialog: what the text needs besides the snapshot.
diagnostics::DiagnosticsJob gather_diagnostics_job(const AppState& state,
                                                   const ExportCommand& command,
                                                   std::shared_ptr<const domain::Settings> snapshot,
                                                   std::filesystem::path destination) {
    // The same snapshot chose the dialog's language, so the notice in the file matches it even if
    // the setting changed while the dialog was open.
    const auto& table = locale::locale_table_for_language(snapshot->general.language);
    diagnostics::DiagnosticsJob job;
    // Read once and used twice, so the redaction set and the protected folders describe the same
    // library roots.
    const auto library_folders = list_redaction_roots(state);
    job.redaction =
        redact::make_redaction_set(home_folder_text(command.services.home), library_folders);
    job.protected_folders = diagnostics_protected_folders(library_folders, *state.folders);
    job.logs_folder = state.folders->logs;
    job.context.install = update::install_kind_wire_name(command.services.install);
    // Only whether the engine has a sender is recorded, as a yes or no.
    job.context.audio_output = audio::engine_sender(state.engine.get()).has_value();
    job.context.language = snapshot->general.language;
    job.context.version = std::string(core::kVersion);
    job.context.runtime = command.services.runtime;
    job.notice = std::string(locale::locale_text_or_english(table, "diagnostics.notice"));
    job.created = creation_time(command.services.now());
    // The save dialog is where the user agreed to replace an existing file.
    job.destination = {std::move(destination), true};
    // Moved last because the language is read through `snapshot` above; after the move the pointer
    // is null.
    job.settings = std::move(snapshot);
    return job;
}

// Second hop of the export: the file is written on the blocking pool, so the asynchronous pool
// isn't held up by disk work. The command is captured too, which keeps its services alive until
// the write ends.
void write_on_blocking_pool(const std::shared_ptr<DiagnosticsExportRun>& run,
                            const std::shared_ptr<ExportCommand>& command,
                            diagnostics::DiagnosticsJob job) {
    // Behind a shared pointer the closure can be copied without copying the job's texts and folder
    // lists.
    auto shared_job = std::make_shared<diagnostics::DiagnosticsJob>(std::move(job));
    const bool posted = command->runtime.blocking().post([run, shared_job, command] {
        try {
            // Optional hook, called inside the `try`, so an exception from it is reported just
            // like one from the writer.
            if (command->services.before_write) {
                command->services.before_write();
            }
            auto written = diagnostics::write_diagnostics_file(*shared_job);
            if (!written) {
                // An expected failure goes to the page with the writer's own error, unlike the
                // exceptions caught below.
                run->finish(std::unexpected(std::move(written.error())));
                return;
            }
            run->finish(json_value(nlohmann::json(true)));
        } catch (const std::exception& failure) {
            run->finish(std::unexpected(diagnostics_task_failed(failure.what())));
        }
    });
    // A refused task never runs. `run` is still held here, so this specific error goes out before
    // the destructor could answer `false`.
    if (!posted) {
        run->finish(std::unexpected(diagnostics_task_failed("the blocking pool is closed")));
    }
}

// Checks the state and the dialog service, opens the save dialog and returns at once. The answer
// then travels from the dialog callback to the runtime and on to the blocking pool, each step
// holding the same run.
CommandResult export_diagnostics(CommandCall& call, const std::shared_ptr<ExportCommand>& command) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto dialog_service = call.state<dialogs::DialogService>("dialogs");
    if (!dialog_service) {
        return std::unexpected(dialog_service.error());
    }
    // Taken before the dialog opens and carried through to the job, so one set of settings serves
    // the whole export.
    auto snapshot = (*state)->settings->snapshot();
    const auto& table = locale::locale_table_for_language(snapshot->general.language);
    auto request = dialogs::add_dialog_filter(
        dialogs::SaveDialogRequest{
            std::string(locale::locale_text_or_english(table, "dialogs.export_diagnostics")),
            diagnostics::diagnostics_file_name(core::kVersion),
            {}},
        std::string(locale::locale_text_or_english(table, "dialogs.text_filter")), {"txt"});
    // The reply is deferred only after the checks above, which can therefore still return their
    // errors directly.
    auto run = std::make_shared<DiagnosticsExportRun>(call.defer());
    (*dialog_service)
        ->pick_save_file(std::move(request), [run, command, app_state = *state,
                                              snapshot](dialogs::DialogAnswer answer) mutable {
            // On a cancel or an unusable entry `answered_path` has already finished the run, so
            // the callback just returns. A cancel answers `false`, which the page can tell apart
            // from an error.
            auto path =
                answered_path(answer, json_value(nlohmann::json(false)),
                              "Failed to process the selected file path",
                              [&run](CommandResult result) { run->finish(std::move(result)); });
            if (!path) {
                return;
            }
            // The job is gathered on the runtime rather than in the dialog's callback, which keeps
            // the thread that delivers the answer free.
            const bool posted = command->runtime.post(
                [run, command, app_state, snapshot, destination = std::move(*path)] {
                    try {
                        write_on_blocking_pool(
                            run, command,
                            gather_diagnostics_job(*app_state, *command, snapshot, destination));
                    } catch (const std::exception& failure) {
                        // Covers gathering and posting; once the write is posted, its own handler
                        // inside the task takes over.
                        run->finish(std::unexpected(diagnostics_task_failed(failure.what())));
                    }
                });
            if (!posted) {
                run->finish(std::unexpected(diagnostics_task_failed("the runtime is closed")));
            }
        });
    return json_null();  // not sent: the reply is deferred
}

}  // namespace

// The services move into one shared command that the handler keeps, so they live as long as the
// registration or the last export using them.
void register_export_diagnostics_command(IpcRouter& router, runtime::AsyncRuntime& runtime,
                                         DiagnosticsExportServices services) {
    auto command = std::make_shared<ExportCommand>(ExportCommand{runtime, std::move(services)});
    router.register_command("export_diagnostics", [command](CommandCall& call) {
        return export_diagnostics(call, command);
    });
}

}  // namespace zuno::core::ipc
