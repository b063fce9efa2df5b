// update_status, update_check, update_enable, update_download, update_install, update_open_page.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "update/update_build_settings.hpp"
#include "zuno/core/commands/update/update_commands.hpp"
#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/dialogs/dialog_turn.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/updates.hpp"
#include "zuno/core/ipc/update/enable_outcome.hpp"
#include "zuno/core/online/confirm_gate.hpp"
#include "zuno/core/settings/save_settings_change.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/update/update_download.hpp"
#include "zuno/core/update/update_install.hpp"
#include "zuno/core/update/update_service.hpp"

namespace zuno::core::ipc {
namespace {

using UpdateServicePtr = std::shared_ptr<update::UpdateService>;

// Answers the update commands: reporting state, checking, switching checks on, downloading,
// installing and opening the download page. Each handler first goes through update_app_state, so
// the code after it can dereference `updates` without a check of its own. Enabling passes through
// the quiet period, the dialog turn and an UpdateEnableRun, which saves the answer on the blocking
// pool and then wakes the service. Enabling with a dialog and installing defer their reply, so
// every later path has to answer it; the others reply with their return value. The pool is held by
// reference and must outlive the registered handlers.
struct UpdateCommands {
    runtime::BlockingPool& blocking;
    UpdateCommandOptions options;
};

// A missing AppState passes on the lookup's own error, while an AppState without an update service
// is a plain rejection naming "updates" and the command. Settings are not checked here, so a
// handler that needs them has to test the pointer itself, as update_enable does.
std::expected<std::shared_ptr<AppState>, CommandFailure> update_app_state(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    if (!(*state)->updates) {
        return std::unexpected(PlainRejection{missing_state_text("updates", call.command())});
    }
    return *state;
}

JsonReply enable_reply(update::EnableOutcome outcome) {
    return JsonReply{domain::wire::write_json(outcome)};
}

// The whole seconds left of the quiet period plus one, saturated: 60 while between 59 and 60
// seconds are left (the whole 60 included, right after the no), never 0.
std::uint32_t quiet_seconds_reported(std::chrono::nanoseconds remaining) {
    // The cast drops the fraction: 12.4 s left gives 12 and is reported as 13, and 0.3 s gives 0
    // and is reported as 1. A full 60 s would come to 61, which the upper bound brings back to 60.
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(remaining).count();
    const std::int64_t period = online::kConfirmQuietPeriod.count();
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(whole + 1, 1, period));
}

// The dialog's text: the chosen table's, else the English one, else the key itself.
std::string update_enable_text(const UpdateCommandOptions& options,
                               const domain::Settings& settings, std::string_view key) {
    // A table given in the options replaces the built-in one for its own language only, so passing
    // just English texts leaves Portuguese on the built-in table.
    const locale::LocaleTable& english =
        options.english_texts ? *options.english_texts : locale::english_table();
    // Only the exact tag "pt-BR" selects Portuguese. For any other value both names refer to the
    // same English table, and a key missing there goes straight through to being returned as text.
    const locale::LocaleTable& chosen =
        settings.general.language == "pt-BR"
            ? (options.portuguese_texts ? *options.portuguese_texts
                                        : locale::portuguese_brazil_table())
            : english;
    if (auto found = locale::locale_lookup(chosen, key)) {
        return std::string(*found);
    }
    if (auto found = locale::locale_lookup(english, key)) {
        return std::string(*found);
    }
    return std::string(key);
}

dialogs::MessageDialogRequest update_enable_dialog(const UpdateCommandOptions& options,
                                                   const domain::Settings& settings) {
    // Each text is looked up by itself, so a Portuguese table that lacks one key gives a dialog
    // with that one text in English.
    dialogs::MessageDialogRequest request;
    request.title = update_enable_text(options, settings, "dialogs.update_enable_title");
    request.body = update_enable_text(options, settings, "dialogs.update_enable_body");
    request.buttons = dialogs::MessageButtons::OkCancel;
    request.captions = {update_enable_text(options, settings, "dialogs.update_enable_ok"),
                        update_enable_text(options, settings, "dialogs.update_enable_cancel")};
    return request;
}

// The online group built under the settings write lock: the settings current then, with update
// checks on after a yes (or when they already were) and the one-time question answered.
SettingsGroupEdit update_enable_edit(bool yes) {
    return [yes](const domain::Settings& current)
               -> std::expected<domain::SettingsUpdate, domain::AppError> {
        // The whole group is copied because the update carries a group, not single fields;
        // starting from an empty one would reset the other online settings.
        domain::OnlineSettings online = current.online;
        // A no never switches checks off: if they were turned on elsewhere while the dialog was
        // open, false || true keeps them on.
        online.check_updates = yes || online.check_updates;
        online.updates_prompted = true;
        return domain::SettingsUpdate(online);
    };
}

// Used when the write threw or could not be posted. An error returned by the save itself is passed
// on unchanged.
domain::AppError update_enable_not_saved(std::string cause) {
    return domain::AppError("DB_SET_SETTING_FAILED", domain::Severity::High,
                            "The update switch could not be saved")
        .with_context(nlohmann::json(std::move(cause)));
}

// One confirmation from its dialog turn to its answer. Exactly one of three settles it: the
// dialog's answer, the page going away (the turn goes back at once and nothing of the later
// answer counts), or the run being let go unanswered (a dialog that was never shown), which
// counts as a no.
class UpdateEnableRun {
  public:
    // The turn moves into a shared pointer because the posted write can outlive this object and
    // still has to release that same turn.
    UpdateEnableRun(DeferredReply reply, dialogs::DialogTurn turn,
                    std::shared_ptr<online::ConfirmGate> gate, std::shared_ptr<AppState> state,
                    runtime::BlockingPool& blocking)
        : reply_(std::move(reply))
        , turn_(std::make_shared<dialogs::DialogTurn>(std::move(turn)))
        , gate_(std::move(gate))
        , state_(std::move(state))
        , blocking_(blocking) {}
    // Runs once the last holder, normally the dialog's callback, lets go. After an answer or an
    // abandoned page take() returns false and nothing happens here.
    ~UpdateEnableRun() {
        if (take()) {
            conclude(false);
        }
    }
    UpdateEnableRun(const UpdateEnableRun&) = delete;
    UpdateEnableRun& operator=(const UpdateEnableRun&) = delete;

    // True for the one caller that settles the run.
    bool take() { return !taken_.exchange(true); }
    // Sends no reply, starts no quiet period and saves nothing, so the question still counts as
    // unanswered.
    void abandon() {
        if (take()) {
            turn_->release();
        }
    }
    // After the answer: a no starts the quiet period; both answers are written on the blocking
    // pool, then the turn goes back, the update service takes the setting up, and the call is
    // answered.
    void conclude(bool yes) {
        // Recorded before the write is posted, so the quiet period holds even if saving the answer
        // then fails.
        if (!yes) {
            gate_->record_decline();
        }
        // Captures copies of the members instead of `this`: the run may be gone before the pool
        // gets to the task, and surely is when the destructor called conclude.
        auto write = [reply = reply_, turn = turn_, state = state_, yes] {
            CommandResult result = std::unexpected(update_enable_not_saved("not run"));
            try {
                // Passes a function rather than a finished update, so the edit starts from the
                // settings at write time and not from the snapshot taken before the dialog opened.
                auto saved = save_settings_change(*state->settings, update_enable_edit(yes));
                if (saved) {
                    result = enable_reply(yes ? update::EnableOutcome(update::EnableOn{})
                                              : update::EnableOutcome(update::EnableDeclined{}));
                } else {
                    result = std::unexpected(std::move(saved.error()));
                }
            } catch (const std::exception& failure) {
                // The exception becomes a result so that the steps below still run; if it left the
                // task here, they would be skipped and the call would get no answer from it.
                result = std::unexpected(update_enable_not_saved(failure.what()));
            }
            // Released before the reply goes out, so a page that asks for another dialog as soon
            // as it is answered does not find this turn still taken.
            turn->release();
            // A saved no wakes the service too; after a failed save there is no new setting for it
            // to take up.
            if (result) {
                update::wake_update_service(*state->updates);
            }
            reply.answer(std::move(result));
        };
        // When the pool refuses the task, none of its steps run, so the turn and the reply are
        // settled here. The members are still usable because the task holds only copies.
        if (!blocking_.post(write)) {
            turn_->release();
            reply_.answer(std::unexpected(update_enable_not_saved("the blocking pool is closed")));
        }
    }

  private:
    DeferredReply reply_;
    std::shared_ptr<dialogs::DialogTurn> turn_;
    std::shared_ptr<online::ConfirmGate> gate_;
    // Keeps the settings and the update service alive while the dialog is open and until the write
    // is done.
    std::shared_ptr<AppState> state_;
    runtime::BlockingPool& blocking_;
    // exchange returns the old value: the first caller gets false, so its take() is true, and
    // later callers get true and are turned away, even from another thread.
    std::atomic<bool> taken_{false};
};

CommandResult update_status(CommandCall& call) {
    auto state = update_app_state(call);
    if (!state) {
        return std::unexpected(state.error());
    }
    return JsonReply{domain::wire::write_json(update::update_status_snapshot(*(*state)->updates))};
}

CommandResult update_check(CommandCall& call) {
    auto state = update_app_state(call);
    if (!state) {
        return std::unexpected(state.error());
    }
    auto checked = update::check_for_update(*(*state)->updates, true);
    if (!checked) {
        return std::unexpected(std::move(checked.error()));
    }
    return JsonReply{domain::wire::write_json(*checked)};
}

// Checks already on, a running quiet period, a missing dialog service and a dialog open elsewhere
// are all settled before call.defer(), so those outcomes travel as the plain return value.
CommandResult update_enable(CommandCall& call, const UpdateCommands& commands) {
    auto state = update_app_state(call);
    if (!state) {
        return std::unexpected(state.error());
    }
    if (!(*state)->settings) {
        return std::unexpected(PlainRejection{missing_state_text("settings", call.command())});
    }
    const auto settings = (*state)->settings->snapshot();
    if (settings->online.check_updates) {
        return enable_reply(update::EnableOn{});
    }
    // The gate lives in the app's states, so a no recorded by one run is seen by later calls.
    auto gate = call.app().states().find_or_create<online::ConfirmGate>();
    if (auto remaining = gate->confirm_cooldown_remaining()) {
        return enable_reply(update::EnableWait{quiet_seconds_reported(*remaining)});
    }
    auto dialog_service = call.state<dialogs::DialogService>("dialogs");
    if (!dialog_service) {
        return std::unexpected(dialog_service.error());
    }
    auto turn =
        dialogs::take_dialog_turn(call.app().states().find_or_create<dialogs::NativeDialogFlag>());
    if (!turn) {
        return enable_reply(update::EnableBusy{});
    }
    auto reply = call.defer();
    auto run = std::make_shared<UpdateEnableRun>(reply, std::move(*turn), std::move(gate), *state,
                                                 commands.blocking);
    // Held weakly because the run owns a copy of this reply: a strong pointer would let the two
    // keep each other alive, and the destructor that answers for a dialog never shown would not
    // run.
    reply.on_abandoned([weak = std::weak_ptr<UpdateEnableRun>(run)] {
        if (auto held = weak.lock()) {
            held->abandon();
        }
    });
    (*dialog_service)
        ->show_message(update_enable_dialog(commands.options, *settings),
                       [run](dialogs::MessageAnswer answer) {
                           if (!run->take()) {
                               return;  // the page went: this answer reaches nobody
                           }
                           // Only Ok is a yes; any other answer counts as a no and starts the
                           // quiet period.
                           run->conclude(answer == dialogs::MessageAnswer::Ok);
                       });
    return json_null();  // not sent: the reply is deferred
}

CommandResult update_download(CommandCall& call, const UpdateCommands& commands) {
    auto state = update_app_state(call);
    if (!state) {
        return std::unexpected(state.error());
    }
    // The null reply below means that the download was started, not that it has finished.
    if (auto started = update::begin_update_download((*state)->updates, commands.blocking);
        !started) {
        return std::unexpected(std::move(started.error()));
    }
    return json_null();
}

CommandResult update_install(CommandCall& call, const UpdateCommands& commands) {
    auto state = update_app_state(call);
    if (!state) {
        return std::unexpected(state.error());
    }
    UpdateServicePtr service = (*state)->updates;
    // Taken before the reply is deferred, so a refusal to begin goes back as an ordinary error and
    // nothing is posted.
    auto ticket = update::begin_update_install(*service);
    if (!ticket) {
        return std::unexpected(std::move(ticket.error()));
    }
    // The install waits on the blocking pool; the check lock goes with it and is freed where
    // the install ends.
    auto held = std::make_shared<std::optional<update::InstallTicket>>(std::move(*ticket));
    auto reply = call.defer();
    // The ticket sits in a shared optional so that this task and the refused-post branch below can
    // empty the same one.
    const bool posted = commands.blocking.post([service, held, reply] {
        auto installed = update::finish_update_install(*service, std::move(**held));
        // Dropped before either answer, so the check lock is already free when the page hears the
        // result and perhaps tries again.
        held->reset();
        if (!installed) {
            reply.answer(std::unexpected(std::move(installed.error())));
            return;
        }
        reply.answer(json_value(nlohmann::json(*installed)));
    });
    if (!posted) {
        // The task will not run, so the failure is recorded with the service here, while the
        // ticket is still held, and only then is the ticket let go.
        auto failure = update::record_install_failure(*service, update::install_stopped_error());
        held->reset();
        reply.answer(std::unexpected(std::move(failure)));
    }
    return json_null();  // not sent: the reply is deferred
}

CommandResult update_open_page(CommandCall& call, const UpdateCommands& commands) {
    auto state = update_app_state(call);
    if (!state) {
        return std::unexpected(state.error());
    }
    const std::string page = commands.options.download_page.empty()
                                 ? std::string(update::build_download_page())
                                 : commands.options.download_page;
    // An unset opener takes the same path as one that fails: the page gets UPDATE_PAGE_OPEN_FAILED
    // with "no opener" as its source.
    auto opened = commands.options.open_link
                      ? commands.options.open_link(page)
                      : std::expected<void, std::string>(std::unexpected("no opener"));
    if (!opened) {
        return std::unexpected(domain::attach_error_source(
            domain::AppError("UPDATE_PAGE_OPEN_FAILED", domain::Severity::Warning,
                             "Could not open the download page"),
            std::move(opened.error())));
    }
    return json_null();
}

}  // namespace

void register_update_commands(IpcRouter& router, runtime::BlockingPool& blocking,
                              UpdateCommandOptions options) {
    // Shared by the lambdas below, so the options live as long as any handler that uses them.
    auto commands = std::make_shared<UpdateCommands>(UpdateCommands{blocking, std::move(options)});
    router.register_command(cmd::update_status::command_name, &update_status);
    // The check runs inside the handler itself and not as a posted task, so the whole body goes to
    // the blocking pool.
    router.register_command(cmd::update_check::command_name, &update_check, BodyPool::Blocking);
    router.register_command(cmd::update_enable::command_name, [commands](CommandCall& call) {
        return update_enable(call, *commands);
    });
    router.register_command(cmd::update_download::command_name, [commands](CommandCall& call) {
        return update_download(call, *commands);
    });
    router.register_command(cmd::update_install::command_name, [commands](CommandCall& call) {
        return update_install(call, *commands);
    });
    router.register_command(cmd::update_open_page::command_name, [commands](CommandCall& call) {
        return update_open_page(call, *commands);
    });
}

}  // namespace zuno::core::ipc
