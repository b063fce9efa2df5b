#pragma once
// What a command body receives and returns. A body reads its arguments through the handles of
// its command's declaration (`call.arg(cmd::seek_to::position_ms)`), reaches managed state through
// `state<T>()`, and returns its JSON answer or a failure: an AppError (sent as the wire error,
// logged) or a plain rejection text (decoding failures, missing state; not logged). A body that
// must wait on something that holds no worker (a native dialog) takes its reply with `defer()`
// instead and returns at once.
#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/ipc/channel.hpp"
#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/core/ipc/permissions.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::ipc {

// The arguments of a call: a JSON object, or a raw byte body.
using InvokeBytes = std::vector<std::uint8_t>;
using InvokeArgs = std::variant<nlohmann::json, InvokeBytes>;

// Who made the call: the window and web view labels, the page's origin, and whether the call
// came from the page's top frame (an embedded frame is never the program's own page).
struct CallerInfo {
    std::string window_label = "main";
    std::string webview_label = "main";
    PageOrigin origin = PageOrigin::Local;
    bool top_frame = true;
};

struct PlainRejection {
    std::string text;
};

using CommandFailure = std::variant<domain::AppError, PlainRejection>;

// A command's answer as JSON text.
struct JsonReply {
    std::string text;
};
inline JsonReply json_null() {
    return {"null"};
}
inline JsonReply json_value(const nlohmann::json& value) {
    return {value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}
inline JsonReply json_value(const nlohmann::ordered_json& value) {
    return {value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)};
}

using CommandResult = std::expected<JsonReply, CommandFailure>;

// The answer of a call given after its body has returned, from any thread, through the router's
// own answer path (an AppError still goes out as the wire error and is logged). Copies share one
// answer: the first goes out, later ones are ignored. When the last copy goes without an answer
// the call is answered null, so a lost answer counts as nothing chosen.
//
// A body that must let go at once when the page that made the call goes (the top document loads
// again) gives `on_abandoned` a hook: the router then marks the reply answered, so nothing of a
// later answer goes out, and runs the hook. A reply without a hook is left as it is.
class DeferredReply {
    struct State;

  public:
    using Sink = std::function<void(CommandResult)>;
    using AbandonHook = std::function<void()>;

    DeferredReply() = default;  // answers nothing
    explicit DeferredReply(Sink sink);

    // True when this was the call's answer.
    bool answer(CommandResult result) const;
    bool pending() const;
    // Runs `hook` when the call is abandoned (at once when it already was); replaces an
    // earlier hook.
    void on_abandoned(AbandonHook hook) const;

    // A hold on a reply that does not keep it open, kept by the router for the page.
    class Watch {
      public:
        // Abandons a pending reply that has a hook: true when it did.
        bool abandon() const;
        bool expired() const { return state_.expired(); }

      private:
        friend class DeferredReply;
        std::weak_ptr<State> state_;
    };
    Watch watch() const;

  private:
    struct State {
        explicit State(Sink s) : sink(std::move(s)) {}
        ~State();
        State(const State&) = delete;
        State& operator=(const State&) = delete;
        std::atomic<bool> answered{false};
        Sink sink;
        std::mutex hook_mutex;
        AbandonHook hook;
        bool abandoned = false;
    };
    std::shared_ptr<State> state_;
};

// The text a command gets when the state it needs is not registered yet.
std::string missing_state_text(std::string_view field, std::string_view command);

class CommandCall {
  public:
    CommandCall(std::string_view command, const InvokeArgs& args, const CallerInfo& caller,
                const ipc::AppHandle& app)
        : command_(command), args_(args), caller_(caller), app_(app) {}

    std::string_view command() const { return command_; }
    const InvokeArgs& args() const { return args_; }
    const CallerInfo& caller() const { return caller_; }
    const ipc::AppHandle& app() const { return app_; }

    // Reads a declared argument under its camelCase key with the wire codec: an absent key is no
    // value for an optional argument and a refusal for any other; a value the codec refuses is
    // refused with its text after "invalid args `key` for command `name`: ".
    template <ArgHandle H>
    std::expected<typename H::type, CommandFailure> arg(const H&) const {
        return read_arg<typename H::type>(H::key);
    }
    // The same, for a body that names the type it expects: it must be the declared one.
    template <class T, ArgHandle H>
    requires std::same_as<T, typename H::type> std::expected<T, CommandFailure> arg(const H&)
    const { return read_arg<T>(H::key); }

    // Takes the call's reply: the router sends nothing when the body returns, and the call is
    // answered through the returned reply. A second call, or a call the router cannot defer,
    // gives a reply that answers nothing.
    DeferredReply defer() {
        if (deferred_ || !deferral_) {
            return DeferredReply();
        }
        deferred_ = true;
        DeferredReply reply(std::move(deferral_));
        if (track_deferral_) {
            track_deferral_(reply);
        }
        return reply;
    }
    bool deferred() const { return deferred_; }
    // Set by the router before the body runs: where a deferred answer goes, and who keeps a
    // watch on it for the page.
    void allow_deferral(DeferredReply::Sink sink,
                        std::function<void(const DeferredReply&)> track = {}) {
        deferral_ = std::move(sink);
        track_deferral_ = std::move(track);
    }

    // The managed state of type T; `field` names the parameter in the missing-state text.
    template <class T>
    std::expected<std::shared_ptr<T>, CommandFailure> state(
        std::string_view field = "state") const {
        if (auto found = app_.states().find<T>()) {
            return found;
        }
        return std::unexpected(PlainRejection{missing_state_text(field, command_)});
    }

  private:
    template <class T>
    std::expected<T, CommandFailure> read_arg(std::string_view key) const {
        const auto* object = std::get_if<nlohmann::json>(&args_);
        if (object == nullptr) {
            return std::unexpected(PlainRejection{fmt::format(
                "command {} expected a value for key {} but the IPC call used a bytes payload",
                command_, key)});
        }
        const nlohmann::json* value = nullptr;
        if (object->is_object()) {
            if (auto it = object->find(key); it != object->end()) {
                value = &*it;
            }
        }
        if (value == nullptr) {
            if constexpr (domain::wire::kIsOptional<T>) {
                return T{};
            } else {
                return std::unexpected(PlainRejection{
                    fmt::format("command {} missing required key {}", command_, key)});
            }
        }
        auto decoded = domain::wire::read_json<T>(*value);
        if (!decoded) {
            return std::unexpected(PlainRejection{fmt::format(
                "invalid args `{}` for command `{}`: {}", key, command_, decoded.error())});
        }
        return std::move(*decoded);
    }

    std::string_view command_;
    const InvokeArgs& args_;
    const CallerInfo& caller_;
    const ipc::AppHandle& app_;
    DeferredReply::Sink deferral_;
    std::function<void(const DeferredReply&)> track_deferral_;
    bool deferred_ = false;
};

}  // namespace zuno::core::ipc
