// user_css_get, user_css_read, user_css_save and user_css_open_folder. Each call takes the
// settings once, works out the active theme id from them, and runs its file work as exactly one
// task on the blocking pool; a task that does not finish is USER_CSS_READ_FAILED for all four.
#include "zuno/core/commands/usercss/user_css_commands.hpp"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "zuno/core/dialogs/reveal_service.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/user_css.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/usercss/user_css.hpp"
#include "zuno/domain/settings/appearance.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::core::ipc {
namespace {

// Serves the user stylesheet commands: reporting the state, reading a file, saving one and opening
// the folder. A handler collects its inputs on the calling thread, hands run_stylesheet_task a
// lambda that owns what it needs, waits for it, and turns the result into a reply. Get, read and
// save collect through inputs_of and need the settings; opening the folder needs only the
// stylesheet state. The context is shared and const, and its pool is a reference that must outlive
// the registered handlers.
struct UserCssContext {
    runtime::BlockingPool& pool;
    UserCssCommandOptions options;
};

// Only for a task that threw. An AppError that the work returns reaches the caller with its own
// code.
domain::AppError stylesheet_task_failed(std::string cause) {
    return domain::attach_error_source(
        domain::AppError("USER_CSS_READ_FAILED", domain::Severity::High,
                         "The stylesheet task failed"),
        std::move(cause));
}

// Runs `work` (returning std::expected<T, AppError>) as the call's one task and waits for it.
template <class Work>
std::invoke_result_t<Work> run_stylesheet_task(const UserCssContext& context,
                                               std::string_view command, Work work) {
    // The task borrows `command` as a view, which stays valid because the caller waits in join()
    // until the task is done. The hook is copied in.
    auto task = context.pool.spawn(
        [hook = context.options.before_task, command, work = std::move(work)]() mutable {
            // Runs inside the task, so an exception from the hook is reported just like one from
            // the work.
            if (hook)
                hook(command);
            return work();
        });
    try {
        return task.join();
    } catch (const std::exception& failure) {
        return std::unexpected(stylesheet_task_failed(failure.what()));
    } catch (...) {
        return std::unexpected(stylesheet_task_failed("a task failure that is not an exception"));
    }
}

// What every call reads of the state: the stylesheet state and the settings as they are now.
struct UserCssInputs {
    std::shared_ptr<usercss::UserCssState> user_css;
    // A fixed snapshot: the theme id and the enabled flag taken from it agree even if the settings
    // change during the call.
    std::shared_ptr<const domain::Settings> settings;

    // Returns a string of its own, so a task can keep the id without keeping the settings.
    std::string theme_id() const {
        return std::string(domain::effective_theme_id(settings->appearance));
    }
};

// On success both pointers are set, so callers use them unchecked. Either one missing gives the
// same rejection, which names "state" and not the part that is absent.
std::expected<UserCssInputs, CommandFailure> inputs_of(const CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state)
        return std::unexpected(std::move(state.error()));
    if (!(*state)->user_css || !(*state)->settings)
        return std::unexpected(PlainRejection{missing_state_text("state", call.command())});
    return UserCssInputs{(*state)->user_css, (*state)->settings->snapshot()};
}

CommandResult user_css_get(CommandCall& call, const UserCssContext& context) {
    auto inputs = inputs_of(call);
    if (!inputs)
        return std::unexpected(std::move(inputs.error()));
    // The inputs are moved into the task and must not be read after this call.
    auto snapshot = run_stylesheet_task(
        context, call.command(),
        [inputs = std::move(*inputs)]() -> std::expected<std::string, domain::AppError> {
            const auto snapshot = usercss::build_user_css_snapshot(
                *inputs.user_css, inputs.theme_id(), inputs.settings->appearance.user_css_enabled);
            // Serialized inside the task, so the handler only wraps finished JSON text and must
            // not encode it a second time.
            return usercss::serialize_user_css_state(snapshot);
        });
    if (!snapshot)
        return std::unexpected(std::move(snapshot.error()));
    return JsonReply{std::move(*snapshot)};
}

CommandResult user_css_read(CommandCall& call, const UserCssContext& context) {
    auto inputs = inputs_of(call);
    if (!inputs)
        return std::unexpected(std::move(inputs.error()));
    auto scope = call.arg(cmd::user_css_read::scope);
    if (!scope)
        return std::unexpected(std::move(scope.error()));
    // The captures are filled on the calling thread, so the theme id is fixed before the task
    // starts. A bad scope has already returned by then, and no task is spawned for it.
    auto file = run_stylesheet_task(
        context, call.command(),
        [user_css = inputs->user_css, id = inputs->theme_id(),
         scope = *scope]() -> std::expected<usercss::UserCssFile, domain::AppError> {
            return usercss::read_user_stylesheet(user_css->folders->config, scope, id);
        });
    if (!file)
        return std::unexpected(std::move(file.error()));
    return JsonReply{domain::wire::write_json(*file)};
}

// The event goes out only once the new file is in place, also when the text did not change.
CommandResult user_css_save(CommandCall& call, const UserCssContext& context) {
    auto inputs = inputs_of(call);
    if (!inputs)
        return std::unexpected(std::move(inputs.error()));
    auto scope = call.arg(cmd::user_css_save::scope);
    if (!scope)
        return std::unexpected(std::move(scope.error()));
    auto text = call.arg(cmd::user_css_save::text);
    if (!text)
        return std::unexpected(std::move(text.error()));
    auto saved = run_stylesheet_task(
        context, call.command(),
        [user_css = inputs->user_css, id = inputs->theme_id(), scope = *scope,
         text = std::move(*text)]() -> std::expected<void, domain::AppError> {
            return usercss::save_user_css_file(user_css->folders->config, scope, id, text);
        });
    if (!saved)
        return std::unexpected(std::move(saved.error()));
    // Sent for every scope, and without looking at whether user CSS is switched on.
    events::emit_appearance_changed(call.app());
    return json_null();
}

// The folder is handed to the opener as a path: its bytes, whatever their encoding, name it.
CommandResult user_css_open_folder(CommandCall& call, const UserCssContext& context) {
    // Does not go through inputs_of, because that would refuse the call when there are no
    // settings, which this command does not use.
    auto state = call.state<AppState>();
    if (!state)
        return std::unexpected(std::move(state.error()));
    if (!(*state)->user_css)
        return std::unexpected(PlainRejection{missing_state_text("state", call.command())});
    auto folder = run_stylesheet_task(
        context, call.command(),
        [user_css =
             (*state)->user_css]() -> std::expected<std::filesystem::path, domain::AppError> {
            // Comes before the opener because its result is the path to open; if it fails, nothing
            // is opened.
            return usercss::write_default_user_css(*user_css);
        });
    if (!folder)
        return std::unexpected(std::move(folder.error()));
    // Covers both a missing service and an opener that fails; the attached cause tells them apart.
    const auto open_failed = [](std::string cause) {
        return domain::attach_error_source(
            domain::AppError("USER_CSS_OPEN_FAILED", domain::Severity::Warning,
                             "Could not open the CSS folder"),
            std::move(cause));
    };
    // Looked up after the task, so the default files are written even when there is nothing to
    // open the folder with.
    auto opener = call.app().states().find<dialogs::RevealService>();
    if (!opener)
        return std::unexpected(open_failed("no file manager service"));
    if (auto opened = opener->open_with_default(*folder); !opened)
        return std::unexpected(open_failed(std::move(opened.error())));
    return json_null();
}

}  // namespace

void register_user_css_commands(IpcRouter& router, runtime::BlockingPool& pool,
                                UserCssCommandOptions options) {
    auto context = std::make_shared<const UserCssContext>(UserCssContext{pool, std::move(options)});
    // Binds a handler to the shared context. The returned lambda copies the pointer to the context
    // and the function pointer, so it stays valid after registration returns; a new command needs
    // this same signature to fit.
    const auto body = [context](CommandResult (*command)(CommandCall&, const UserCssContext&)) {
        return [context, command](CommandCall& call) { return command(call, *context); };
    };
    router.register_command("user_css_get", body(&user_css_get));
    router.register_command("user_css_read", body(&user_css_read));
    router.register_command("user_css_save", body(&user_css_save));
    router.register_command("user_css_open_folder", body(&user_css_open_folder));
}

}  // namespace zuno::core::ipc
