// online_status, online_clear_cache, online_enable, online_enable_background.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "zuno/core/commands/online/online_commands.hpp"
#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/dialogs/dialog_turn.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/online.hpp"
#include "zuno/core/online/confirm_gate.hpp"
#include "zuno/core/online/online_context.hpp"
#include "zuno/core/online/online_gate.hpp"
#include "zuno/core/online/online_switch_edits.hpp"
#include "zuno/core/settings/save_settings_change.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/online_status.hpp"
#include "zuno/store/online_cache.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::ipc {
namespace {

using OnlineContextPtr = std::shared_ptr<online::OnlineContext>;

// Picks three things for one shared flow: the dialog's text keys, the switch that is tested
// beforehand and the edit that is saved after a yes.
enum class Confirmation { Online, Background };

// Cuts a signed 64-bit count to what the reply can carry: -1 becomes 0 and 5,000,000,000 becomes
// 4,294,967,295. A bare cast would wrap the latter to 705,032,704.
std::uint32_t clamp_to_u32(std::int64_t value) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, 4'294'967'295));
}

// Hands out a shared pointer, so the caller keeps the context alive by itself. The confirmation
// relies on this, as its dialog callback outlives the command body.
std::expected<OnlineContextPtr, CommandFailure> online_context_of(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    if (!(*state)->online) {
        return std::unexpected(PlainRejection{missing_state_text("online", call.command())});
    }
    return (*state)->online;
}

// Joins live flags from memory with cache sizes from the store. If the store read fails, the whole
// command fails and the flags are not sent either.
CommandResult online_status(CommandCall& call) {
    auto context = online_context_of(call);
    if (!context) {
        return std::unexpected(context.error());
    }
    auto size = store::online_cache_size((*context)->store());
    if (!size) {
        return std::unexpected(store::store_error_to_app_error(std::move(size.error())));
    }
    // The values are given by position, so their order must follow the fields of the DTO. Without
    // a client no service is reported as unreachable.
    const domain::OnlineStatusDto status{
        (*context)->online_gate->load(),
        (*context)->client ? (*context)->client->any_service_unreachable() : false,
        clamp_to_u32(size->entries), clamp_to_u32(size->bytes)};
    return JsonReply{domain::wire::write_json(status)};
}

// The reply is the number online_cache_clear returns, cut to the 32-bit range.
CommandResult online_clear_cache(CommandCall& call) {
    auto context = online_context_of(call);
    if (!context) {
        return std::unexpected(context.error());
    }
    auto cleared = store::online_cache_clear((*context)->store());
    if (!cleared) {
        return std::unexpected(store::store_error_to_app_error(std::move(cleared.error())));
    }
    return json_value(nlohmann::json(clamp_to_u32(*cleared)));
}

// The confirmation's text: the chosen table's, else the English one, else the key itself.
class ConfirmTexts {
  public:
    // Only the exact tag "pt-BR" selects the Portuguese table; "pt" or "pt-PT" gets English.
    // Tables given in the options win over the built-in ones.
    ConfirmTexts(const OnlineCommandOptions& options, const domain::Settings& settings)
        : english_(options.english_texts ? *options.english_texts : locale::english_table())
        , chosen_(settings.general.language == "pt-BR"
                      ? (options.portuguese_texts ? *options.portuguese_texts
                                                  : locale::portuguese_brazil_table())
                      : english_) {}

    std::string text(std::string_view key) const {
        if (auto found = locale::locale_lookup(chosen_, key)) {
            return std::string(*found);
        }
        if (auto found = locale::locale_lookup(english_, key)) {
            return std::string(*found);
        }
        return std::string(key);
    }

  private:
    // Must stay declared before chosen_: members are initialized in declaration order, and chosen_
    // may bind to what english_ refers to.
    const locale::LocaleTable& english_;
    const locale::LocaleTable& chosen_;
};

// Builds four keys from one prefix, so Background asks for dialogs.online_background_title, _body,
// _ok and _cancel. The captions go in the order OK, Cancel.
dialogs::MessageDialogRequest confirmation_dialog(const ConfirmTexts& texts, Confirmation which) {
    const std::string prefix =
        which == Confirmation::Online ? "dialogs.online_enable" : "dialogs.online_background";
    dialogs::MessageDialogRequest request;
    request.title = texts.text(prefix + "_title");
    request.body = texts.text(prefix + "_body");
    request.buttons = dialogs::MessageButtons::OkCancel;
    request.captions = {texts.text(prefix + "_ok"), texts.text(prefix + "_cancel")};
    return request;
}

// One confirmation from its dialog turn to its answer. Exactly one of three settles it: the
// dialog's answer, the page going away (the turn goes back at once and nothing of the later
// answer counts), or the run being let go unanswered (a dialog that was never shown), which is
// a no. Settling gives the turn back before it answers, so a caller that got the answer can
// ask again at once.
class ConfirmRun {
  public:
    // The gate must not be null, since the destructor and gate() dereference it without a test.
    ConfirmRun(DeferredReply reply, dialogs::DialogTurn turn,
               std::shared_ptr<online::ConfirmGate> gate)
        : reply_(std::move(reply)), turn_(std::move(turn)), gate_(std::move(gate)) {}
    // Runs when the last shared pointer to the run goes, which the dialog callback normally holds.
    // If nobody has settled the run by then, it is recorded as a decline, just like a Cancel;
    // otherwise this does nothing.
    ~ConfirmRun() {
        if (take()) {
            gate_->record_decline();
            settle(json_value(nlohmann::json(false)));
        }
    }
    // A copy would carry its own taken flag, and the same reply could then be answered twice.
    ConfirmRun(const ConfirmRun&) = delete;
    ConfirmRun& operator=(const ConfirmRun&) = delete;

    // True for the one caller that settles the run.
    bool take() { return !taken_.exchange(true); }
    // Does not test the flag itself: call it only after take() returned true, and once.
    void settle(CommandResult result) {
        turn_.release();
        reply_.answer(std::move(result));
    }
    // Records no decline, so a page that goes away does not count as a no. The spent flag also
    // keeps the destructor from answering later.
    void abandon() {
        if (take()) {
            turn_.release();
        }
    }
    online::ConfirmGate& gate() { return *gate_; }

  private:
    DeferredReply reply_;
    dialogs::DialogTurn turn_;
    std::shared_ptr<online::ConfirmGate> gate_;
    // Goes from false to true once and never back. The exchange hands the old value to exactly one
    // caller, even if an answer and an abandonment arrive together.
    std::atomic<bool> taken_{false};
};

// The message stays fixed for every cause; the cause itself travels in the context as a JSON
// string.
domain::AppError confirmation_task_failed(std::string cause) {
    return domain::AppError("DB_SET_SETTING_FAILED", domain::Severity::High,
                            "The online switch could not be saved")
        .with_context(nlohmann::json(std::move(cause)));
}

// After a yes, on the blocking pool: the online group built from the settings current under
// the write lock, saved, and the gate recomputed.
CommandResult save_confirmed(online::OnlineContext& context, Confirmation which) {
    // The check made before the dialog may be stale by now, so a fresh snapshot is read.
    // Background must not be turned on while online is off.
    if (which == Confirmation::Background && !context.settings->snapshot()->online.enabled) {
        return json_value(nlohmann::json(false));  // switched off during the dialog
    }
    auto saved = save_settings_change(*context.settings, which == Confirmation::Online
                                                             ? online::enable_online_edit()
                                                             : online::enable_background_edit());
    if (!saved) {
        return std::unexpected(std::move(saved.error()));
    }
    // Reached only after a successful save; a failed one returns above and does not wake the
    // worker.
    online::wake_background_worker(context);
    return json_value(nlohmann::json(true));
}

// The pool is held by reference and must outlive the registered commands as well as any open
// dialog, whose callback keeps a pointer to it.
struct ConfirmCommand {
    runtime::BlockingPool& blocking;
    OnlineCommandOptions options;
};

// Up to call.defer() each outcome is simply returned; after it the answer comes from the
// ConfirmRun. True means the switch is on. False covers a Cancel, a cooldown, another open dialog
// and background without online.
CommandResult confirm_and_enable(CommandCall& call, const ConfirmCommand& command,
                                 Confirmation which) {
    auto context = online_context_of(call);
    if (!context) {
        return std::unexpected(context.error());
    }
    const auto settings = (*context)->settings->snapshot();
    if (which == Confirmation::Online ? settings->online.enabled : settings->online.background) {
        return json_value(nlohmann::json(true));
    }
    if (which == Confirmation::Background && !settings->online.enabled) {
        return json_value(nlohmann::json(false));
    }
    // The lookup does not say which switch is meant, so both commands share one gate and a decline
    // of one counts for the other too.
    auto gate = call.app().states().find_or_create<online::ConfirmGate>();
    if (gate->confirm_cooldown_remaining()) {
        return json_value(nlohmann::json(false));
    }
    // Looked up before the dialog turn is taken, so a missing service fails without occupying the
    // turn.
    auto dialog_service = call.state<dialogs::DialogService>("dialogs");
    if (!dialog_service) {
        return std::unexpected(dialog_service.error());
    }
    auto turn =
        dialogs::take_dialog_turn(call.app().states().find_or_create<dialogs::NativeDialogFlag>());
    if (!turn) {
        return json_value(nlohmann::json(false));  // another dialog is open
    }
    // Checks that answer by returning a value must stand above this line, because the return value
    // is not sent once the reply is deferred.
    auto reply = call.defer();
    auto run = std::make_shared<ConfirmRun>(reply, std::move(*turn), std::move(gate));
    // The run holds a copy of this reply. A strong pointer here could make the two keep each other
    // alive, and the destructor would never settle a dialog that was not shown.
    reply.on_abandoned([weak = std::weak_ptr<ConfirmRun>(run)] {
        if (auto held = weak.lock()) {
            held->abandon();
        }
    });
    auto request = confirmation_dialog(ConfirmTexts(command.options, *settings), which);
    (*dialog_service)
        ->show_message(
            std::move(request), [run, online = *context, which, blocking = &command.blocking](
                                    dialogs::MessageAnswer answer) mutable {
                // Once take() succeeds, every path below must settle the run, as the destructor no
                // longer will.
                if (!run->take()) {
                    return;  // the page went: this answer reaches nobody and changes nothing
                }
                if (answer != dialogs::MessageAnswer::Ok) {
                    run->gate().record_decline();
                    run->settle(json_value(nlohmann::json(false)));
                    return;
                }
                // The save waits on the write lock, so it leaves the dialog's callback for the
                // pool. The captured run and context live until the task is done.
                const bool posted = blocking->post([run, online, which] {
                    try {
                        // save_confirmed finishes before settle is entered, so an exception from
                        // it finds the reply still unanswered and the handler below can send the
                        // error.
                        run->settle(save_confirmed(*online, which));
                    } catch (const std::exception& failure) {
                        run->settle(std::unexpected(confirmation_task_failed(failure.what())));
                    }
                });
                // A refused task never runs, so the reply and the dialog turn are settled here
                // instead.
                if (!posted) {
                    run->settle(
                        std::unexpected(confirmation_task_failed("the blocking pool is closed")));
                }
            });
    return json_null();  // not sent: the reply is deferred
}

}  // namespace

void register_online_commands(IpcRouter& router, runtime::BlockingPool& blocking,
                              OnlineCommandOptions options) {
    // Both handlers share this object, which keeps the options alive as long as either is
    // registered.
    auto command = std::make_shared<ConfirmCommand>(ConfirmCommand{blocking, options});
    router.register_command(cmd::online_status::command_name, &online_status, BodyPool::Blocking);
    router.register_command(cmd::online_clear_cache::command_name, &online_clear_cache,
                            BodyPool::Blocking);
    router.register_command(cmd::online_enable::command_name, [command](CommandCall& call) {
        return confirm_and_enable(call, *command, Confirmation::Online);
    });
    router.register_command(cmd::online_enable_background::command_name,
                            [command](CommandCall& call) {
                                return confirm_and_enable(call, *command, Confirmation::Background);
                            });
}

}  // namespace zuno::core::ipc
