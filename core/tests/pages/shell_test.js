// Drives one shell test: the core's "scenario" command says which checks to run; results go
// back through "report".
import { invoke, listen, Channel } from "/assets/ipc.js";

const loadImage = (src) =>
  new Promise((resolve) => {
    const img = new Image();
    img.onload = () => resolve({ ok: true, width: img.naturalWidth });
    img.onerror = () => resolve({ ok: false });
    img.src = src;
  });

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function basics(scenario) {
  const result = {};
  result.echo = await invoke("echo", { value: 41 });
  try {
    await invoke("fail", {});
    result.failRejected = false;
  } catch (error) {
    result.failRejected = error;
  }
  const events = [];
  const stop = await listen("test:event", (message) => events.push(message.payload));
  await invoke("emit_events", { count: 3 });
  while (events.length < 3) await sleep(10);
  stop();
  result.events = events;
  result.background = await loadImage(scenario.background);
  result.cover = await loadImage(scenario.cover);
  result.missingCover = await loadImage(scenario.missingCover);
  let assignFailed = false;
  try {
    Object.prototype.polluted = 1; // modules are strict: this throws when frozen
  } catch (error) {
    assignFailed = error instanceof TypeError;
  }
  result.prototypeFrozen = Object.isFrozen(Object.prototype) && assignFailed && ({}).polluted === undefined;
  // Inline code that no hash admits is refused by the page's policy.
  const injected = document.createElement("script");
  injected.textContent = "window.__injected = true;";
  document.head.appendChild(injected);
  result.inlineBlocked = window.__injected === undefined;
  result.bridgeWritable = (() => {
    try { window.__ZUNO_IPC__ = null; } catch (e) { /* non-writable */ }
    return window.__ZUNO_IPC__ === null;
  })();
  await invoke("report", result);
  // Navigations away are cancelled: the page stays where it is. The core answers once the shell
  // has refused as many, so each attempt is decided before the next.
  location.href = "https://example.com/";
  await invoke("navigations_refused", { count: 1 });
  location.href = scenario.cover;
  await invoke("navigations_refused", { count: 2 });
  const opened = window.open("https://example.com/");
  await invoke("report_after_navigation", { href: location.href, opened: opened !== null });
}

async function channel() {
  const frames = [];
  const ch = new Channel((frame) => frames.push(frame));
  const summary = await invoke("stream", { channel: ch });
  while (frames.length < summary.count) await sleep(20);
  let inOrder = true;
  for (let i = 0; i < frames.length; i++) {
    const f = frames[i];
    const index = f[0] | (f[1] << 8) | (f[2] << 16);
    if (index !== i || f.length !== (i % 2 ? 569 : 57)) inOrder = false;
  }
  await invoke("report", { received: frames.length, inOrder });
}

// Frames sent as messages of several: each page call's frames are counted as one group (a
// microtask runs only after the call has handed over all of its frames).
async function channelMessages() {
  const frames = [];
  const groups = [];
  let open = false;
  const ch = new Channel((frame) => {
    frames.push(frame[0] | (frame[1] << 8));
    if (!open) {
      open = true;
      groups.push(0);
      queueMicrotask(() => (open = false));
    }
    groups[groups.length - 1]++;
  });
  const summary = await invoke("stream", { channel: ch });
  while (frames.length < summary.count) await sleep(20);
  const inOrder = frames.every((index, i) => index === i);
  await invoke("report", { received: frames.length, inOrder, groups });
}

async function burst(scenario) {
  let received = 0;
  let inOrder = true;
  await listen("burst:event", (message) => {
    if (message.payload !== received) inOrder = false;
    received++;
  });
  const reply = await invoke("burst", {});
  const atReply = received;
  while (received < scenario.count) await sleep(10);
  await invoke("report", { atReply, replyIndex: reply, received, inOrder });
}

async function iframe(scenario) {
  const results = [];
  window.addEventListener("message", (event) => results.push(event.data));
  const frame = document.createElement("iframe");
  frame.src = scenario.frame;
  document.body.appendChild(frame);
  while (results.length < 2) await sleep(20);
  await invoke("report", { frame: results });
}

// Real commands through the core's router: answers, the wire error, refusals, and an event that
// a command emits.
async function router() {
  const rejection = async (name, args) => {
    try {
      await invoke(name, args);
      return null;
    } catch (error) {
      return error;
    }
  };
  const result = {};
  result.info = await invoke("get_app_info", {});
  const appearance = [];
  const stop = await listen("appearance:changed", (message) => appearance.push(message.payload));
  result.enter = await invoke("safe_mode_enter", {});
  while (appearance.length < 1) await sleep(10);
  // A main-thread command's events reach the page before its answer: once the second call is
  // answered, an event it sent would be here already.
  result.enterAgain = await invoke("safe_mode_enter", {});
  stop();
  result.appearance = appearance;
  result.openFailed = await rejection("open_ledger_backups_dir", {});
  result.noBody = await rejection("play_track", { trackId: 1 });
  result.notGranted = await rejection("no_such_command", {});
  if (document.readyState === "loading")
    await new Promise((resolve) => document.addEventListener("DOMContentLoaded", resolve));
  const boot = window.__ZUNO_BOOTSTRAP__;
  result.bootstrap = boot === undefined ? null : {
    frozen: Object.isFrozen(boot),
    enumerable: Object.keys(window).includes("__ZUNO_BOOTSTRAP__"),
    themeId: boot.settings.appearance.activeThemeId,
    userCss: boot.userCss,
    player: document.documentElement.style.getPropertyValue("--player"),
    scheme: document.documentElement.style.getPropertyValue("color-scheme"),
  };
  await invoke("report", result);
}

// Benchmarks: calls back to back for as long as the page lives; a channel that counts frames.
async function roundTrips() {
  for (;;) await invoke("noop", {});
}

async function channelSink() {
  let received = 0;
  const ch = new Channel(() => received++);
  await invoke("sink_open", { channel: ch });
  for (;;) {
    await sleep(100);
    await invoke("sink_count", { received });
  }
}

// Loads stored covers through the `zuno` scheme, each twice.
async function covers(scenario) {
  const result = { first: await loadImage(scenario.cover) };
  result.second = await loadImage(scenario.cover);
  await invoke("report", result);
}

const scenario = await invoke("scenario", {});
if (scenario.name === "basics") await basics(scenario);
if (scenario.name === "channel") await channel();
if (scenario.name === "channel_messages") await channelMessages();
if (scenario.name === "burst") await burst(scenario);
if (scenario.name === "iframe") await iframe(scenario);
if (scenario.name === "router") await router();
if (scenario.name === "round_trips") await roundTrips();
if (scenario.name === "channel_sink") await channelSink();
if (scenario.name === "covers") await covers(scenario);
