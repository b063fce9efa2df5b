#pragma once
// The IPC router: the one entry through which every call of the page reaches the core.
//
// Transport-neutral entry. A transport (the GTK shell's script message handler, the headless
// host of tests) builds an `InvokeRequest` per call and hands it to `IpcRouter::invoke`:
//   - `command`: the call name, matched exactly ("play_track", "plugin:event|listen");
//   - `args`: the parsed JSON object of camelCase arguments, or a raw byte body;
//   - `caller`: the label of the calling window and web view, the page's origin (local only
//     for pages the program serves from its embedded assets) and whether the call came from
//     the top frame; the transport takes these from the web view itself, never from anything
//     the page says about itself. Calls from an embedded frame are refused like ungranted ones;
//   - `reply`: called exactly once with Resolve and the answer's JSON text, or with Reject and
//     the rejection's JSON text (the wire error object, or a plain JSON string). It is always
//     called on the main thread, through `MainThread::run_on_main` when the answer comes from
//     a worker.
// `invoke` first decides the call against the permission table ("Command X not allowed by
// ACL", also for a call from an embedded frame), then routes it: an unknown name, or a known one
// whose body has not been registered, is refused with "Command X not found". Sync and inline bodies
// run on the calling (main) thread before `invoke` returns; async bodies run as detached tasks on
// the async pool, or on the blocking pool when registered with `BodyPool::Blocking` (bodies that
// wait on the database or on files, so that they never hold an async worker).
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/ipc/command_call.hpp"
#include "zuno/core/ipc/command_table.hpp"
#include "zuno/core/ipc/permissions.hpp"
#include "zuno/core/runtime/async_runtime.hpp"
#include "zuno/core/runtime/main_thread.hpp"

namespace zuno::core::ipc {

enum class ReplyKind { Resolve, Reject };
using ReplyFn = std::function<void(ReplyKind kind, std::string json)>;

struct InvokeRequest {
    std::string command;
    InvokeArgs args = nlohmann::json::object();
    CallerInfo caller;
    ReplyFn reply;
};

using CommandBody = std::function<CommandResult(CommandCall& call)>;

// Where an async command's body runs: the async pool, or the blocking pool for bodies that block
// (store operations, file work).
enum class BodyPool { Async, Blocking };
// A platform plugin's operations ("plugin:NAME|operation"): gets the operation's name.
using PluginBody = std::function<CommandResult(std::string_view operation, CommandCall& call)>;

class IpcRouter {
  public:
    IpcRouter(ipc::AppHandle app, runtime::MainThread& main_thread, runtime::AsyncRuntime& runtime,
              PermissionTable permissions = PermissionTable::build());

    // Gives a command of the table its body; false for a name outside the table or one that
    // already has a body, and for `BodyPool::Blocking` on a command that runs on the main
    // thread. Done while the application is built, before calls arrive.
    bool register_command(std::string_view name, CommandBody body, BodyPool pool = BodyPool::Async);
    void register_plugin(std::string_view plugin, PluginBody body);

    // The transport-neutral entry (see above).
    void invoke(InvokeRequest request);

    // Routing alone, after the permission check: runs the command and returns true (handled),
    // or returns false without touching the request for a name it cannot run.
    bool invoke_handler(InvokeRequest& request);

    const PermissionTable& permissions() const { return permissions_; }

    // The page's top document loads again: every deferred reply still pending whose body gave
    // an abandon hook is marked answered (its later answer goes nowhere) and its hook runs.
    // Replies without a hook are left as they are. Gives how many were abandoned.
    std::size_t abandon_deferred_replies();

  private:
    void run_plugin(InvokeRequest& request);
    void reply(const ReplyFn& reply, ReplyKind kind, std::string json) const;
    // Runs a body with its call's deferral set up; answers when the body did not defer.
    void run_body(const CommandBody& body, CommandCall& call, const ReplyFn& reply_fn);
    void answer(const ReplyFn& reply, CommandResult result) const;
    void keep_pending(const DeferredReply& reply);

    ipc::AppHandle app_;
    runtime::MainThread& main_thread_;
    runtime::AsyncRuntime& runtime_;
    PermissionTable permissions_;
    // Bodies indexed like the command table; empty where no body is registered.
    std::array<CommandBody, kCommandCount> bodies_;
    std::array<BodyPool, kCommandCount> pools_{};
    std::map<std::string, PluginBody, std::less<>> plugins_;
    std::mutex pending_mutex_;
    std::vector<DeferredReply::Watch> pending_;  // deferred replies, watched for the page
};

}  // namespace zuno::core::ipc
