// What the page finds in its window before its own code runs: the frozen prototype, the
// bootstrap object, and the bridge's events as {event, payload}.
import { useEffect, useState } from "react";

import { Channel, invoke, listen } from "../../ipc/bridge.js";

function describeBootstrap(): string {
  const descriptor = Object.getOwnPropertyDescriptor(window, "__ZUNO_BOOTSTRAP__");
  if (!descriptor) return "absent";
  return JSON.stringify({
    enumerable: descriptor.enumerable,
    writable: descriptor.writable,
    configurable: descriptor.configurable,
    frozen: Object.isFrozen(descriptor.value),
  });
}

export function BridgeRow() {
  const [messages, setMessages] = useState<unknown[]>([]);
  const [info, setInfo] = useState("waiting");
  const [frames, setFrames] = useState<number[][]>([]);
  useEffect(() => {
    const channel = new Channel((frame) => setFrames((f) => [...f, [...frame]]));
    return () => channel.close();
  }, []);
  useEffect(() => {
    let stop: (() => void) | undefined;
    let live = true;
    void listen("library:changed", (message) => setMessages((m) => [...m, message])).then(
      (unlisten) => {
        if (live) stop = unlisten;
        else unlisten();
      },
    );
    invoke("get_app_info").then(
      (reply) => setInfo(JSON.stringify(reply)),
      (error: unknown) => setInfo(`failed: ${JSON.stringify(error)}`),
    );
    return () => {
      live = false;
      stop?.();
    };
  }, []);
  return (
    <dl data-zuno="app-info">
      <dt data-zuno-part="label">prototype</dt>
      <dd data-zuno-part="value" id="prototype">
        {Object.isFrozen(Object.prototype) ? "frozen" : "open"}
      </dd>
      <dt data-zuno-part="label">bootstrap</dt>
      <dd data-zuno-part="value" id="bootstrap">
        {describeBootstrap()}
      </dd>
      <dt data-zuno-part="label">info</dt>
      <dd data-zuno-part="value" id="info">
        {info}
      </dd>
      <dt data-zuno-part="label">events</dt>
      <dd data-zuno-part="value" id="events">
        {JSON.stringify(messages)}
      </dd>
      <dt data-zuno-part="label">frames</dt>
      <dd data-zuno-part="value" id="frames">
        {JSON.stringify(frames)}
      </dd>
    </dl>
  );
}
