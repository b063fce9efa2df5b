// Drives the player bar's commands as the front end would: plays track 1, waits for it to
// start, subscribes to the analysis stream at 30 fps, counts the frames, subscribes again at 60
// and notes how many frames each message holds, then pauses with toggle_play. Each step is reported to the log as an interface warning "playback probe ...".
import { Channel, invoke, listen } from "./ipc.js";

const report = (step, value) =>
  invoke("log_ui_message", {
    level: "warn",
    message: "playback probe " + JSON.stringify({ step, value }),
  });
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const next = (event, accept) =>
  new Promise((resolve) => {
    listen(event, (message) => {
      if (accept(message.payload)) resolve(message.payload);
    });
  });

try {
  await invoke("app_ready");
  const started = next("audio:track-started", () => true);
  await invoke("play_track", { trackId: 1 });
  await report("track-started", await started);

  let frames = 0;
  let longest = 0;
  const channel = new Channel((frame) => {
    frames += 1;
    longest = Math.max(longest, frame.length);
  });
  const id = await invoke("analysis_subscribe", { onFrame: channel, fps: 30, waveform: false });
  await sleep(1500);
  await report("frames", { id, frames, longest });

  // A message's frames reach the channel in one task: the first of them starts a count that a
  // microtask ends.
  const sizes = [];
  let size = 0;
  const ahead = new Channel(() => {
    if (size === 0)
      queueMicrotask(() => {
        sizes.push(size);
        size = 0;
      });
    size += 1;
  });
  const aheadId = await invoke("analysis_subscribe", { onFrame: ahead, fps: 60, waveform: false });
  await sleep(1200);
  await invoke("analysis_unsubscribe", { id: aheadId });
  await report("frames-ahead", { sizes });

  const paused = next("audio:state-changed", (state) => state.status === "paused");
  await invoke("toggle_play");
  await report("state-changed", await paused);
} catch (error) {
  await report("error", String(error && error.message ? error.message : error));
}
