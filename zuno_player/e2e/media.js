// Plays the library's tracks 1 and 2 as a queue and reports to the log, as interface warnings
// "media probe ...", every track start and every change of the playback status the page sees.
import { invoke, listen } from "./ipc.js";

const report = (step, value) =>
  invoke("log_ui_message", {
    level: "warn",
    message: "media probe " + JSON.stringify({ step, value }),
  });

let status = null;
listen("audio:state-changed", (message) => {
  const state = message.payload;
  if (state.status !== status) {
    status = state.status;
    report("status", { status: state.status, currentTrackId: state.currentTrackId });
  }
});
listen("audio:track-started", (message) => report("track-started", message.payload));

try {
  await invoke("app_ready");
  await invoke("play_queue", { trackIds: [1, 2], startIndex: 0 });
} catch (error) {
  await report("error", String(error && error.message ? error.message : error));
}
