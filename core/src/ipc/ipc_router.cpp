/*
 * Takes a command request from a page, checks that the caller may make it, runs the registered
 * body and sends back one JSON reply. invoke() picks a plugin or a command body; async commands go
 * to one of two worker pools, the others run on the calling thread. A body may return its result
 * or defer it, and both ways end in answer() and then reply(), which hands the callback to the
 * main thread. DeferredReply shares one state among its copies, whose atomic flag lets a single
 * answer through, and the router keeps weak watches on it so that pending calls can be abandoned.
 */
#include "zuno/core/ipc/ipc_router.hpp"

#include <fmt/format.h>

#include "zuno/core/ipc/error.hpp"

namespace zuno::core::ipc {
namespace {

// Quotes and escapes the text as a compact JSON string. Invalid UTF-8 is replaced with U+FFFD; the
// library's default handler would throw instead.
std::string json_string(std::string_view text) {
    return nlohmann::json(std::string(text))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// "plugin:NAME|operation" split into its two parts.
bool split_plugin_call(std::string_view call, std::string_view& plugin,
                       std::string_view& operation) {
    // "plugin:event|listen" gives `event` and `listen`, split at the first bar. The results are
    // views into `call`, so they last no longer than its text. On false the outputs are left as
    // they were.
    constexpr std::string_view prefix = "plugin:";
    if (!call.starts_with(prefix)) {
        return false;
    }
    call.remove_prefix(prefix.size());
    auto bar = call.find('|');
    if (bar == std::string_view::npos) {
        return false;
    }
    plugin = call.substr(0, bar);
    operation = call.substr(bar + 1);
    return true;
}

}  // namespace

DeferredReply::DeferredReply(Sink sink) : state_(std::make_shared<State>(std::move(sink))) {}

// Runs when the last copy of the reply is gone. If nobody answered, the caller gets null here and
// is not left waiting; the flag keeps this from following an earlier answer.
DeferredReply::State::~State() {
    if (!answered.exchange(true) && sink) {
        sink(json_null());
    }
}

bool DeferredReply::answer(CommandResult result) const {
    // The exchange makes the first answer win, even between threads; later calls get false and
    // their result is dropped.
    if (!state_ || state_->answered.exchange(true)) {
        return false;
    }
    state_->sink(std::move(result));
    return true;
}

bool DeferredReply::pending() const {
    return state_ && !state_->answered.load();
}

void DeferredReply::on_abandoned(AbandonHook hook) const {
    if (!state_) {
        return;
    }
    std::unique_lock lock(state_->hook_mutex);
    // Reached when an earlier hook has already been used by abandon(). The new one then runs at
    // once, after unlocking, so that it may call back into this reply without blocking on the
    // mutex.
    if (state_->abandoned) {
        lock.unlock();
        if (hook) {
            hook();
        }
        return;
    }
    state_->hook = std::move(hook);
}

DeferredReply::Watch DeferredReply::watch() const {
    Watch watch;
    watch.state_ = state_;
    return watch;
}

bool DeferredReply::Watch::abandon() const {
    // The watch holds the state weakly, so it does not delay the null answer that the destructor
    // sends. The lock fails once the last reply copy is gone.
    auto state = state_.lock();
    if (!state) {
        return false;
    }
    AbandonHook hook;
    {
        const std::lock_guard lock(state->hook_mutex);
        // A reply without a hook is not abandoned: it stays pending and can still be answered.
        if (!state->hook || state->answered.load()) {
            return false;
        }
        // An answer does not take hook_mutex, so it can arrive between the load above and this
        // line. The exchange settles who wins; if abandon() does, answer() returns false from then
        // on and nothing goes to the sink.
        if (state->answered.exchange(true)) {
            return false;
        }
        state->abandoned = true;
        // Moved out so that it runs once and outside the lock.
        hook = std::move(state->hook);
    }
    hook();
    return true;
}

std::string missing_state_text(std::string_view field, std::string_view command) {
    return fmt::format(
        "state not managed for field `{}` on command `{}`. Register the state with the "
        "application before the command is called",
        field, command);
}

IpcRouter::IpcRouter(ipc::AppHandle app, runtime::MainThread& main_thread,
                     runtime::AsyncRuntime& runtime, PermissionTable permissions)
    : app_(std::move(app))
    , main_thread_(main_thread)
    , runtime_(runtime)
    , permissions_(std::move(permissions)) {}

// Refuses an unknown command, an empty body or a second registration, so the first body stays in
// place. The Blocking pool is accepted for async commands alone, since invoke_handler reads the
// pool on that path and would ignore it elsewhere.
bool IpcRouter::register_command(std::string_view name, CommandBody body, BodyPool pool) {
    const auto* spec = find_command(name);
    if (spec == nullptr || !body) {
        return false;
    }
    if (pool == BodyPool::Blocking && spec->runs != RunsOn::Async) {
        return false;
    }
    const auto index = command_index(spec);
    auto& slot = bodies_[index];
    if (slot) {
        return false;
    }
    slot = std::move(body);
    pools_[index] = pool;
    return true;
}

void IpcRouter::register_plugin(std::string_view plugin, PluginBody body) {
    plugins_.insert_or_assign(std::string(plugin), std::move(body));
}

void IpcRouter::invoke(InvokeRequest request) {
    const auto& caller = request.caller;
    // Permission is checked before any lookup, for plugin calls too. A command that does not exist
    // and has no grant is thus answered with "not allowed", not "not found".
    if (!caller.top_frame || !permissions_.allows(request.command, caller.window_label,
                                                  caller.webview_label, caller.origin)) {
        reply(request.reply, ReplyKind::Reject, json_string(not_allowed_text(request.command)));
        return;
    }
    std::string_view plugin;
    std::string_view operation;
    if (split_plugin_call(request.command, plugin, operation)) {
        run_plugin(request);
        return;
    }
    // Using request.reply after a false result is valid because invoke_handler moves the request
    // away only on the path that returns true.
    if (!invoke_handler(request)) {
        reply(request.reply, ReplyKind::Reject, json_string(not_found_text(request.command)));
    }
}

bool IpcRouter::invoke_handler(InvokeRequest& request) {
    const auto* spec = find_command(request.command);
    if (spec == nullptr) {
        return false;
    }
    const auto index = command_index(spec);
    const auto& body = bodies_[index];
    if (!body) {
        return false;
    }
    if (spec->runs != RunsOn::Async) {
        CommandCall call(spec->name, request.args, request.caller, app_);
        run_body(body, call, request.reply);
        return true;
    }
    // The task owns the whole call; its handle is dropped at once (detached).
    auto owned = std::make_shared<InvokeRequest>(std::move(request));
    // The body is copied into the task, but the router is captured by pointer, so the runtime has
    // to finish its tasks before the router goes away.
    auto task = [this, owned, body, name = spec->name] {
        CommandCall call(name, owned->args, owned->caller, app_);
        run_body(body, call, owned->reply);
    };
    if (pools_[index] == BodyPool::Blocking) {
        runtime_.blocking().post(std::move(task));
    } else {
        runtime_.post(std::move(task));
    }
    return true;
}

void IpcRouter::run_plugin(InvokeRequest& request) {
    std::string_view plugin;
    std::string_view operation;
    split_plugin_call(request.command, plugin, operation);
    auto it = plugins_.find(plugin);
    if (it == plugins_.end()) {
        reply(request.reply, ReplyKind::Reject, json_string(plugin_not_found_text(plugin)));
        return;
    }
    CommandCall call(request.command, request.args, request.caller, app_);
    answer(request.reply, it->second(operation, call));
}

void IpcRouter::run_body(const CommandBody& body, CommandCall& call, const ReplyFn& reply_fn) {
    // Set up before the body runs, since the body may defer at any point. Once it has deferred,
    // its return value is dropped and the first callback delivers the later answer.
    call.allow_deferral(
        [this, reply_fn](CommandResult result) { answer(reply_fn, std::move(result)); },
        [this](const DeferredReply& reply) { keep_pending(reply); });
    auto result = body(call);
    if (!call.deferred()) {
        answer(reply_fn, std::move(result));
    }
}

void IpcRouter::keep_pending(const DeferredReply& reply) {
    const std::lock_guard lock(pending_mutex_);
    // Clearing finished calls on each addition keeps the list from growing with every deferred
    // command.
    std::erase_if(pending_, [](const DeferredReply::Watch& watch) { return watch.expired(); });
    pending_.push_back(reply.watch());
}

std::size_t IpcRouter::abandon_deferred_replies() {
    std::vector<DeferredReply::Watch> pending;
    {
        // The list is taken out under the lock and walked without it, so a hook that leads to
        // another deferral does not block on pending_mutex_.
        const std::lock_guard lock(pending_mutex_);
        pending.swap(pending_);
    }
    std::size_t abandoned = 0;
    for (const auto& watch : pending) {
        if (watch.abandon()) {
            ++abandoned;
        }
    }
    return abandoned;
}

void IpcRouter::answer(const ReplyFn& reply_fn, CommandResult result) const {
    if (result) {
        reply(reply_fn, ReplyKind::Resolve, std::move(result->text));
        return;
    }
    auto& failure = result.error();
    // An AppError is rejected as a serialized error value, a PlainRejection as a bare JSON string,
    // so the page must expect both shapes.
    if (auto* error = std::get_if<domain::AppError>(&failure)) {
        reply(reply_fn, ReplyKind::Reject, json_value(to_ipc_error(std::move(*error))).text);
    } else {
        reply(reply_fn, ReplyKind::Reject, json_string(std::get<PlainRejection>(failure).text));
    }
}

void IpcRouter::reply(const ReplyFn& reply_fn, ReplyKind kind, std::string json) const {
    if (!reply_fn) {
        return;
    }
    if (main_thread_.is_main_thread()) {
        reply_fn(kind, std::move(json));
        return;
    }
    // The callback is copied into the task because the caller's reference may be gone when the
    // loop runs it.
    main_thread_.run_on_main(
        [reply_fn, kind, json = std::move(json)]() mutable { reply_fn(kind, std::move(json)); });
}

}  // namespace zuno::core::ipc
