// A reload of the page while the analysis stream runs: the first load plays track 1,
// subscribes at 30 fps, counts the frames and reloads itself; the second load opens a channel
// without subscribing (frames of the old page's stream would land on it, its id being the same),
// counts what arrives, then subscribes again and counts. Each step goes to the log as an
// interface warning "playback probe ...".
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

const counted = () => {
  const seen = { frames: 0 };
  seen.channel = new Channel(() => {
    seen.frames += 1;
  });
  return seen;
};

try {
  await invoke("app_ready");
  if (sessionStorage.getItem("reloaded") !== "yes") {
    const started = next("audio:track-started", () => true);
    await invoke("play_track", { trackId: 1 });
    await report("track-started", await started);
    const first = counted();
    const id = await invoke("analysis_subscribe", {
      onFrame: first.channel,
      fps: 30,
      waveform: false,
    });
    await sleep(1500);
    await report("first-page", { id, channel: first.channel.id, frames: first.frames });
    sessionStorage.setItem("reloaded", "yes");
    location.reload();
  } else {
    const stray = counted();
    await sleep(1500);
    await report("stray", { channel: stray.channel.id, frames: stray.frames });
    const again = counted();
    const id = await invoke("analysis_subscribe", {
      onFrame: again.channel,
      fps: 30,
      waveform: false,
    });
    await sleep(1500);
    await report("second-page", { id, frames: again.frames });
  }
} catch (error) {
  await report("error", String(error && error.message ? error.message : error));
}
