/*
 * Produces the JavaScript that links the page and the core in both directions. The page's calls go
 * through the bridge's `invoke`, which posts JSON carrying the secret and settles its promise from
 * the `ok` flag of the reply. Events and channel frames travel the other way, as short generated
 * statements that call `event` and `frames` on the object the bridge defined.
 */
#include "app/init_scripts.hpp"

#include <nlohmann/json.hpp>

namespace zuno::core::app {
namespace {

// Runs before any script of the page. It keeps the secret in its closure, so the page's own
// code reaches the core only through the frozen `__ZUNO_IPC__` object it defines.
constexpr std::string_view bridge_template = R"JS((() => {
  "use strict";
  const secret = "@SECRET@";
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.zuno;
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const listeners = new Map();
  const channels = new Map();
  let nextChannel = 1;
  const decode = (text) => {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  };
  const invoke = (command, args) => {
    let text;
    try {
      text = stringify({ secret, command: String(command), args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject(error);
    }
    return post(text).then((reply) => {
      const outcome = parse(reply);
      if (outcome.ok) return outcome.value;
      throw outcome.error;
    });
  };
  const unlisten = (event, handler) => {
    const set = listeners.get(event);
    if (set) set.delete(handler);
  };
  const listen = (event, handler) => {
    if (!listeners.has(event)) listeners.set(event, new Set());
    listeners.get(event).add(handler);
    return () => unlisten(event, handler);
  };
  const api = Object.freeze({
    invoke,
    listen,
    unlisten,
    openChannel: (onFrame) => {
      const id = nextChannel++;
      channels.set(id, onFrame);
      return id;
    },
    closeChannel: (id) => channels.delete(id),
    event: (event, payload) => {
      const set = listeners.get(event);
      if (!set) return;
      for (const handler of Array.from(set)) {
        try { handler({ event, payload }); } catch (error) { console.error(error); }
      }
    },
    frames: (id, frames) => {
      const onFrame = channels.get(id);
      if (!onFrame) return;
      for (const frame of frames) {
        try { onFrame(decode(frame)); } catch (error) { console.error(error); }
      }
    },
  });
  Object.defineProperty(window, "__ZUNO_IPC__", { value: api, writable: false, configurable: false });
})();)JS";

// The `true` asks for ASCII output, so line separators and all other non-ASCII text come out as
// escapes and the result can stand inside a script. Invalid UTF-8 is replaced instead of throwing.
std::string json_text(const nlohmann::json& value) {
    return value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string ipc_bridge_script(std::string_view secret) {
    std::string script(bridge_template);
    // The 8 is the length of the placeholder. The secret goes in unescaped between double quotes,
    // so it must hold no quote, backslash or line break.
    script.replace(script.find("@SECRET@"), 8, secret);
    return script;
}

std::vector<std::string> init_scripts(std::string_view secret, std::string_view bootstrap_script) {
    // The bridge comes first so that it binds `postMessage` and the JSON functions before any
    // later script runs.
    std::vector<std::string> scripts{ipc_bridge_script(secret),
                                     std::string(freeze_prototype_script)};
    if (!bootstrap_script.empty())
        scripts.emplace_back(bootstrap_script);
    return scripts;
}

std::string event_dispatch_script(std::string_view event, const std::string& payload_json) {
    // The payload travels as a string literal read by JSON.parse: whatever its text holds,
    // it cannot run as code.
    return "window.__ZUNO_IPC__ && window.__ZUNO_IPC__.event(" + json_text(std::string(event)) +
           ", JSON.parse(" + json_text(payload_json) + "));";
}

// Channel 3 with one frame `AQI=` gives `frames(3, ["AQI="])`, and the bridge passes the bytes 1
// and 2 to that channel's callback. Frames arrive in vector order, and an id that is closed or
// unknown is ignored.
std::string frames_dispatch_script(std::uint32_t channel_id,
                                   const std::vector<std::string>& base64_frames) {
    return "window.__ZUNO_IPC__ && window.__ZUNO_IPC__.frames(" + std::to_string(channel_id) +
           ", " + json_text(base64_frames) + ");";
}

}  // namespace zuno::core::app
