/*
 * Adapts the router to the page's transport: each call gets a fixed local caller identity, and the
 * router's answer is turned into the outcome the page's reply expects.
 */
#include "app/window/router_transport.hpp"

namespace zuno::core::app {

InvokeTransport router_transport(ipc::IpcRouter& router) {
    return [&router](std::string command, nlohmann::json args, std::string window_label,
                     InvokeReply reply) {
        ipc::CallerInfo caller;
        // Copied here because the next line moves the label away.
        caller.webview_label = window_label;  // one web view per window, labelled like it
        caller.window_label = std::move(window_label);
        caller.origin = ipc::PageOrigin::Local;
        caller.top_frame = true;
        router.invoke(ipc::InvokeRequest{
            std::move(command), std::move(args), std::move(caller),
            [reply = std::move(reply)](ipc::ReplyKind kind, std::string json) {
                // Every reply kind other than Resolve reaches the page as a failure.
                reply(InvokeOutcome{kind == ipc::ReplyKind::Resolve, std::move(json)});
            }});
    };
}

}  // namespace zuno::core::app
