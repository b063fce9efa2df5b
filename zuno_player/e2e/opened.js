// Reports what files opened from outside do to the player: every audio:track-started, each time
// this page is loaded (a navigation away would end it), and, from the engine's state, an opened
// file found playing within 15 s of the load (a start's own command line plays before the page
// listens). Each report goes to the log as an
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
  for (let i = 0; i < 150; i += 1) {
    const state = await invoke("get_audio_state");
    if (state.status === "playing" && state.currentTrackId < 0) {
      await report("playing", state);
      break;
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
} catch (error) {
  await report("error", String(error && error.message ? error.message : error));
}
