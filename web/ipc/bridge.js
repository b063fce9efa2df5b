// The page's side of the core's IPC: `invoke` a command, `listen`/`unlisten` to events, and
// `Channel` for binary frames. It wraps the bridge object that the core injects into the app's
// top frame before any script of the page runs (`window.__ZUNO_IPC__`); the bridge carries this
// page load's secret, which no other frame can read.

/**
 * An event as listeners receive it.
 * @typedef {{ event: string, payload: unknown }} EventMessage
 */

/**
 * The bridge object the core defines (frozen, on a non-writable window property).
 * @typedef {{
 *   invoke(command: string, args: Record<string, unknown>): Promise<unknown>,
 *   listen(event: string, handler: (message: EventMessage) => void): () => void,
 *   unlisten(event: string, handler: (message: EventMessage) => void): void,
 *   openChannel(onFrame: (frame: Uint8Array) => void): number,
 *   closeChannel(id: number): boolean,
 * }} ZunoIpc
 */

/** @returns {ZunoIpc} the core's bridge, or throws outside the app's own page. */
function bridge() {
  const b = /** @type {{ __ZUNO_IPC__?: ZunoIpc }} */ (/** @type {unknown} */ (window))
    .__ZUNO_IPC__;
  if (!b) throw new Error("The core's bridge is not present in this page");
  return b;
}

/**
 * Calls a core command with an object of camelCase arguments.
 * Resolves with the command's result; rejects with the wire error
 * {code, message, severity, context?}, or with a plain text when the call was refused
 * before any handler ran.
 * @param {string} command
 * @param {Record<string, unknown>} [args]
 * @returns {Promise<unknown>}
 */
export function invoke(command, args = {}) {
  return bridge().invoke(command, args);
}

/**
 * Calls `handler({event, payload})` for every event named `event` the core emits.
 * @param {string} event  e.g. "queue:changed"
 * @param {(message: EventMessage) => void} handler
 * @returns {Promise<() => void>} resolves with the function that stops listening
 */
export function listen(event, handler) {
  return Promise.resolve(bridge().listen(event, handler));
}

/**
 * Stops calling `handler` for `event`.
 * @param {string} event
 * @param {(message: EventMessage) => void} handler
 * @public
 */
export function unlisten(event, handler) {
  bridge().unlisten(event, handler);
}

/**
 * A stream of binary frames from the core. Pass it as a command argument (it travels as the
 * text "__CHANNEL__:<id>"); every frame the core sends arrives in order at `onmessage` as a
 * Uint8Array. `T` names the message type the core encodes into the frames; it exists for the
 * types only.
 * @template [T=unknown]
 */
export class Channel {
  /** @param {(frame: Uint8Array) => void} [onmessage] */
  constructor(onmessage) {
    /** @type {((frame: Uint8Array) => void) | undefined} */
    this.onmessage = onmessage;
    this.id = bridge().openChannel((/** @type {Uint8Array} */ frame) => {
      if (this.onmessage) this.onmessage(frame);
    });
  }

  /** Stops delivery; frames still arriving are dropped. */
  close() {
    bridge().closeChannel(this.id);
  }

  toJSON() {
    return `__CHANNEL__:${this.id}`;
  }
}
