// Reports what files opened from outside do to the player: every audio:track-started, and each
// time this page is loaded (a navigation away would end it). Each report goes to the log as an
// interface warning "open probe ..."; a track start carries the wall-clock time it reached the
// page, in milliseconds, as `at`.
import { invoke, listen } from "./ipc.js";

const report = (step, value) =>
  invoke("log_ui_message", {
    level: "warn",
    message: "open probe " + JSON.stringify({ step, value }),
  });

try {
  listen("audio:track-started", (message) =>
    report("track-started", { ...message.payload, at: Date.now() }),
  );
  await invoke("app_ready");
  await report("ready", { href: String(window.location.href) });
} catch (error) {
  await report("error", String(error && error.message ? error.message : error));
}
