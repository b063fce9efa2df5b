// export_ledger.
#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "zuno/core/commands/ledger/ledger_commands.hpp"
#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/dialogs/export_folders.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/ledger.hpp"
#include "zuno/core/ledger/ledger_commands_state.hpp"
#include "zuno/core/ledger/ledger_document.hpp"
#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/locale/locale.hpp"
#include "zuno/core/settings/settings_language.hpp"
#include "zuno/domain/ledger_export.hpp"
#include "zuno/fs/export_file.hpp"
#include "zuno/store/ledger.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::ipc {
namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when a format is added.
std::string_view ledger_export_extension(domain::LedgerExportFormat format) {
    switch (format) {
        case domain::LedgerExportFormat::Json:
            return "json";
        case domain::LedgerExportFormat::M3u8:
            return "m3u8";
        case domain::LedgerExportFormat::Txt:
            return "txt";
        case domain::LedgerExportFormat::Csv:
            break;
    }
    // Csv leaves the switch by break and shares this return with a value outside the enumerators,
    // so each path returns a string. The views refer to literals and stay valid for the whole run.
    return "csv";
}

// "zuno-library-" + the local day as %Y-%m-%d + "." + the extension.
std::string ledger_export_suggested_name(std::chrono::year_month_day day,
                                         std::string_view extension) {
    // Month and day are padded to two digits, so names of one format sort by date: 7 March 2024
    // with "m3u8" gives "zuno-library-2024-03-07.m3u8".
    return fmt::format("zuno-library-{:04}-{:02}-{:02}.{}", int(day.year()), unsigned(day.month()),
                       unsigned(day.day()), extension);
}

// Only the bytes a to z change, whatever the locale: "m3u8" becomes "M3U8", its digits untouched.
std::string ascii_capitals(std::string_view text) {
    std::string out(text);
    for (auto& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// One export between its claim on the busy flag and its answer. `finish` lets the claim go and
// then answers, so a caller that got the answer can start the next export at once. The last
// step that lets the run go without finishing it (a dialog answer that never comes, a dropped
// or unwinding task) answers false.
class LedgerExportRun {
  public:
    // The caller must already have set `export_busy`: the run clears the flag when it ends, so a
    // run built without the claim would release another export's.
    LedgerExportRun(DeferredReply reply, std::shared_ptr<ledger::LedgerCommandsState> state)
        : reply_(std::move(reply)), state_(std::move(state)) {}
    // Does nothing after an explicit finish, because `finished_` is already set by then.
    ~LedgerExportRun() { finish(json_value(nlohmann::json(false))); }
    // A copy would carry its own `finished_` and could answer a second time, so holders share one
    // run through a shared_ptr.
    LedgerExportRun(const LedgerExportRun&) = delete;
    LedgerExportRun& operator=(const LedgerExportRun&) = delete;

    void finish(CommandResult result) {
        // The exchange hands false to the first caller only. A later or simultaneous one sees true
        // and returns, so the flag is cleared once and one answer goes out.
        if (finished_.exchange(true)) {
            return;
        }
        state_->export_busy.store(false);
        reply_.answer(std::move(result));
    }

  private:
    DeferredReply reply_;
    // Shared ownership keeps the flag alive until the last holder of the run has cleared it.
    std::shared_ptr<ledger::LedgerCommandsState> state_;
    std::atomic<bool> finished_{false};
};

domain::AppError ledger_export_failed(std::string message,
                                      std::shared_ptr<const domain::ErrorCause> cause) {
    return attach_error_source(
        domain::AppError("LEDGER_EXPORT_FAILED", domain::Severity::High, std::move(message)),
        std::move(cause));
}

// The fixed message stays the same for each task failure; the varying text travels as the attached
// source.
domain::AppError ledger_export_task_failed(std::string cause) {
    return ledger_export_failed("The ledger export task failed",
                                std::make_shared<const domain::ErrorCause>(std::move(cause)));
}

// On the blocking pool: the chosen path, the rows, the document, the check and the write.
CommandResult write_chosen_ledger_export(const AppState& state, domain::LedgerExportFormat format,
                                         domain::LedgerExportFilter filter,
                                         const dialogs::DialogEntry& entry) {
    // A path, store or folder error passes on under its own code. LEDGER_EXPORT_FAILED is kept for
    // the write and for the task itself.
    auto path = dialogs::dialog_path_result(entry, "Failed to process the selected file path");
    if (!path) {
        return std::unexpected(std::move(path.error()));
    }
    // A playlist lists only files that are there.
    const auto effective =
        format == domain::LedgerExportFormat::M3u8 ? domain::LedgerExportFilter::Present : filter;
    // Read only after the dialog was answered, so the file shows the ledger as it stands then, not
    // as it stood when the command was called.
    auto rows = store::read_ledger_rows(*state.store, effective);
    if (!rows) {
        return std::unexpected(store::store_error_to_app_error(std::move(rows.error())));
    }
    const std::string document = ledger::write_ledger_document(format, *rows);
    // The document holds the complete text by now, so the rows are let go before the file work
    // starts.
    rows->clear();
    const auto protected_folders = dialogs::export_protected_folders(state);
    // Without the list of protected folders nothing is written, since the write takes that list as
    // an argument.
    if (!protected_folders) {
        return std::unexpected(protected_folders.error());
    }
    // The save dialog is where the user agreed to replace an existing file.
    auto written = fs::write_export_file({*path, true}, document, *protected_folders);
    if (!written) {
        // The file error is converted just to take its source; the code and message answered are
        // the export's own.
        return std::unexpected(ledger_export_failed("Could not write the ledger export",
                                                    fs::to_app_error(written.error()).source()));
    }
    return json_value(nlohmann::json(true));
}

// Answers true for a written file, false for a cancelled dialog or a running export, and an error
// otherwise. The state, arguments and dialog service are checked before the busy flag is claimed,
// so those early returns have no claim to release.
CommandResult export_ledger(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto format = call.arg(cmd::export_ledger::format);
    if (!format) {
        return std::unexpected(format.error());
    }
    auto filter = call.arg(cmd::export_ledger::filter);
    if (!filter) {
        return std::unexpected(filter.error());
    }
    auto dialog_service = call.state<dialogs::DialogService>("dialogs");
    if (!dialog_service) {
        return std::unexpected(dialog_service.error());
    }
    auto commands = call.app().states().find_or_create<ledger::LedgerCommandsState>();
    bool idle = false;
    // Test and claim are one atomic step, so of two simultaneous calls just one goes on. A failed
    // exchange leaves the flag as it was.
    if (!commands->export_busy.compare_exchange_strong(idle, true)) {
        return json_value(nlohmann::json(false));  // another export runs; its claim stays
    }
    // The run owns the claim from here. The dialog callback and the pool task both hold it, and
    // its destructor runs when the last of them lets go.
    auto run = std::make_shared<LedgerExportRun>(call.defer(), commands);
    const auto extension = ledger_export_extension(*format);
    const auto& table = locale::current_locale_table(SettingsLanguage(*(*state)->settings));
    // The filter and the suggested name come from the same extension: for Csv the label is "CSV",
    // the pattern "csv" and the name ends in ".csv".
    auto request = dialogs::add_dialog_filter(
        dialogs::SaveDialogRequest{
            std::string(locale::locale_text_or_english(table, "dialogs.export_ledger")),
            ledger_export_suggested_name(commands->clock.today(), extension),
            {}},
        ascii_capitals(extension), {std::string(extension)});
    (*dialog_service)
        ->pick_save_file(std::move(request), [run, app_state = *state, format = *format,
                                              filter =
                                                  *filter](dialogs::DialogAnswer answer) mutable {
            if (!answer) {
                run->finish(json_value(nlohmann::json(false)));
                return;
            }
            // Rows, document and write are store and file work: on the blocking pool.
            const bool posted = app_state->library_sync->runtime->blocking().post(
                [run, app_state, format, filter, entry = std::move(*answer)] {
                    // An exception that unwound the task would end in the destructor's false,
                    // which reads like a cancelled dialog; the catch turns it into an error that
                    // carries its text.
                    try {
                        run->finish(write_chosen_ledger_export(*app_state, format, filter, entry));
                    } catch (const std::exception& failure) {
                        run->finish(std::unexpected(ledger_export_task_failed(failure.what())));
                    }
                });
            // This callback still holds `run` when the post is refused, so the error is answered
            // ahead of the destructor's false.
            if (!posted) {
                run->finish(
                    std::unexpected(ledger_export_task_failed("the blocking pool is closed")));
            }
        });
    return json_null();  // not sent: the reply is deferred
}

}  // namespace

void register_ledger_info_command(IpcRouter& router);

void register_ledger_commands(IpcRouter& router) {
    register_ledger_info_command(router);
    // No blocking pool is asked for: the body only checks, claims and posts the dialog, and the
    // slow part moves to that pool by itself.
    router.register_command("export_ledger", &export_ledger);
}

}  // namespace zuno::core::ipc
