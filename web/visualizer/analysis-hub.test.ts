import { createHash } from "node:crypto";
import { describe, expect, it } from "vitest";

import { createAnalysisHub, type HubEnvironment } from "./analysis-hub";
import type { AnalysisRecord } from "./analysis-frame";

/** A hub over a scripted page: a clock, a visibility flag and streams that are only recorded. */
function scene() {
  let now = 0;
  let hidden = false;
  const listeners = new Set<() => void>();
  const jumpListeners = new Set<() => void>();
  const streams: { fps: number; waveform: boolean; open: boolean; target: AnalysisRecord; onFrame: (record: AnalysisRecord, waveform: boolean) => void }[] = [];
  const environment: HubEnvironment = {
    subscribe: (options, target, onFrame) => {
      const stream = { fps: options.fps, waveform: options.waveform ?? false, open: true, target, onFrame };
      streams.push(stream);
      return () => {
        stream.open = false;
      };
    },
    now: () => now,
    documentHidden: () => hidden,
    onVisibilityChange: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    onPlaybackJump: (listener) => {
      jumpListeners.add(listener);
      return () => jumpListeners.delete(listener);
    },
  };
  const hub = createAnalysisHub(environment);
  const open = () => streams.filter((stream) => stream.open).map(({ fps, waveform }) => ({ fps, waveform }));
  /** The engine's frame arrives at `time` with every band at `level` (0..255), due `lead` ms later. */
  const send = (time: number, level: number, { beat = false, waveform = null as number[] | null, lead = 0 } = {}) => {
    now = time;
    const stream = streams.findLast((s) => s.open);
    if (!stream) throw new Error("no open stream");
    stream.target.bands.fill(level);
    stream.target.rms = level;
    stream.target.peak = level;
    stream.target.beat = beat;
    stream.target.lead = lead;
    if (waveform) stream.target.waveform.set(waveform);
    stream.onFrame(stream.target, waveform !== null);
  };
  const setHidden = (value: boolean) => {
    hidden = value;
    for (const listener of listeners) listener();
  };
  const jump = () => {
    for (const listener of jumpListeners) listener();
  };
  return { hub, open, send, setHidden, listeners, jump, jumpListeners };
}

describe("the analysis hub's stream", () => {
  it("opens one stream at the highest visible rate, reopens on a change and closes when nothing is seen", () => {
    const { hub, open, setHidden, listeners } = scene();
    const slow = hub.register({ fps: 30 });
    const fast = hub.register({ fps: 60 });
    expect(listeners.size).toBe(1);
    expect(open()).toEqual([]);

    slow.setVisible(true);
    fast.setVisible(true);
    expect(open()).toEqual([{ fps: 60, waveform: false }]);

    fast.setVisible(false);
    expect(open()).toEqual([{ fps: 30, waveform: false }]);

    slow.setOptions({ waveform: true });
    expect(open()).toEqual([{ fps: 30, waveform: true }]);

    setHidden(true);
    expect(open()).toEqual([]);
    setHidden(false);
    expect(open()).toEqual([{ fps: 30, waveform: true }]);

    slow.release();
    expect(open()).toEqual([]);
    // A released handle does nothing.
    slow.setVisible(true);
    expect(open()).toEqual([]);
    fast.release();
    expect(listeners.size).toBe(0);
  });

  it.each<[string, number | undefined, number]>([
    ["no rate", undefined, 30],
    ["not finite", Number.NaN, 30],
    ["above 60", 144, 60],
    ["below 1", 0, 1],
    ["a fraction", 24.6, 25],
  ])("takes a viewer with %s at %s frames a second as %s", (_name, fps, expected) => {
    const { hub, open } = scene();
    hub.register({ fps }).setVisible(true);
    expect(open()).toEqual([{ fps: expected, waveform: false }]);
  });

  it("clears the picture when the stream closes but keeps counting beats", () => {
    const { hub, send } = scene();
    const viewer = hub.register({ fps: 30 });
    viewer.setVisible(true);
    send(0, 255, { beat: true, waveform: new Array(512).fill(64) });
    hub.getFrame(0);
    const frame = hub.getFrame(10);
    expect(frame.live).toBe(true);
    expect(frame.beatCount).toBe(1);
    expect(frame.bands[0]).toBeGreaterThan(0);

    viewer.setVisible(false);
    expect(frame).toMatchObject({ live: false, hasWaveform: false, beat: 0, rms: 0, peak: 0, beatCount: 1 });
    expect(Math.max(...frame.bands)).toBe(0);
  });
});

describe("the analysis hub's display frame", () => {
  it("after a 400 ms gap rises from 0 over one segment instead of jumping", () => {
    const { hub, send } = scene();
    hub.register({ fps: 30 }).setVisible(true);
    send(0, 255);
    send(400, 204);
    expect(hub.getFrame(400).bands[0]).toBe(0);
    // Halfway through the 1000 / 30 ms segment the target is half the new level (0.4), not a
    // value between the old frame and the new one.
    const halfway = hub.getFrame(400 + 50 / 3).bands[0] as number;
    expect(halfway).toBeCloseTo(0.4 * (1 - Math.exp(-1 / 3)), 5);
    let last = halfway;
    for (let t = 440; t <= 680; t += 16) {
      const value = hub.getFrame(t).bands[0] as number;
      expect(value).toBeGreaterThan(last);
      last = value;
    }
    expect(last).toBeGreaterThan(0.75);
    expect(last).toBeLessThanOrEqual(0.8);
  });

  it("continues a segment from where the picture is, without a jump back", () => {
    const { hub, send } = scene();
    hub.register({ fps: 30 }).setVisible(true);
    send(0, 0);
    send(33, 255);
    const before = hub.getFrame(49).bands[0] as number;
    send(50, 255);
    const after = hub.getFrame(66).bands[0] as number;
    expect(after).toBeGreaterThan(before);
  });

  it("gives the same frame unchanged for the same timestamp", () => {
    const { hub, send } = scene();
    hub.register({ fps: 60 }).setVisible(true);
    send(0, 255, { beat: true });
    const first = hub.getFrame(20);
    const copy = { ...first, bands: [...first.bands], beat: first.beat };
    const second = hub.getFrame(20);
    expect(second).toBe(first);
    expect([...second.bands]).toEqual(copy.bands);
    expect(second.beat).toBe(copy.beat);
  });

  it("decays the beat and wraps the beat count at 2^32", () => {
    const { hub, send } = scene();
    hub.register({ fps: 60 }).setVisible(true);
    const frame = hub.getFrame(0);
    frame.beatCount = 2 ** 32 - 1;
    send(0, 10, { beat: true });
    expect(hub.getFrame(1).beatCount).toBe(0);
    expect(hub.getFrame(151).beat).toBeCloseTo(Math.exp(-100 / 150) * Math.exp(-1 / 150), 5);
  });

  it("scales the waveform to -1..1 and shows it only while live and wanted", () => {
    const { hub, send } = scene();
    const viewer = hub.register({ fps: 30, waveform: true });
    viewer.setVisible(true);
    const samples = new Array(512).fill(0);
    samples[0] = 127;
    samples[1] = -128;
    samples[2] = -127;
    send(0, 50, { waveform: samples });
    const frame = hub.getFrame(5);
    expect(frame.hasWaveform).toBe(true);
    expect([frame.waveform[0], frame.waveform[1], frame.waveform[2]]).toEqual([1, -1, -1]);
    expect(hub.getFrame(400).hasWaveform).toBe(false);
  });

  it("gives the frames it gave as first written over a fixed run of arrivals, gaps and draws", () => {
    const { hub, send } = scene();
    const viewer = hub.register({ fps: 60 });
    viewer.setVisible(true);
    const drawn: number[][] = [];
    let arrival = 0;
    for (let draw = 0; draw < 400; draw++) {
      const time = draw * 16.7 + (draw % 7) * 0.9;
      // Frames every 14 to 24 ms, with beats, and a 500 ms gap in the middle.
      while (arrival <= time && !(time > 3000 && time < 3500)) {
        send(arrival, (arrival * 7) % 256, { beat: Math.floor(arrival) % 9 === 0 });
        arrival += 14 + (Math.floor(arrival) % 11);
      }
      if (time > 3000 && time < 3500) arrival = time + 1;
      const frame = hub.getFrame(time);
      drawn.push([...frame.bands.slice(0, 4), frame.rms, frame.peak, frame.beat, frame.beatCount, frame.live ? 1 : 0]);
    }
    // The digest of the frames the hub gave as first written.
    expect(createHash("sha256").update(JSON.stringify(drawn)).digest("hex")).toBe("40c2af43f6357d207662615810b61b98282d50ab70b65c7417a40f0562ac13c2");
  });
});

describe("the analysis hub's frames sent ahead", () => {
  const period = 1000 / 60;
  /** Message `m` of `count` frames, sent when its first is heard; frame `k` marks its waveform with m·count + k. */
  function sendMessage(send: ReturnType<typeof scene>["send"], time: number, m: number, count = 4) {
    for (let k = 0; k < count; k++) {
      const marker = m * count + k;
      send(time, (marker * 37) % 256, { lead: k * period, beat: marker % 5 === 0, waveform: new Array(512).fill(marker % 128) });
    }
  }
  const shownMarker = (hub: ReturnType<typeof scene>["hub"], time: number) => Math.round((hub.getFrame(time).waveform[0] as number) * 127);

  it.each([4, 6, 10])("shows each frame at the first animation frame at or after its due time, across messages of %i", (count) => {
    const { hub, send } = scene();
    hub.register({ fps: 60, waveform: true }).setVisible(true);
    // A message every `count` periods, each arriving up to 3 ms after its first frame is heard.
    const dues: number[] = [];
    const arrivals: [number, number][] = [];
    const messages = Math.ceil(48 / count);
    for (let m = 0; m < messages; m++) {
      const start = 1000 + m * count * period;
      arrivals.push([start + (m % 4), m]);
      for (let k = 0; k < count; k++) dues.push(start + (m % 4) + k * period);
    }
    let next = 0;
    for (let draw = 0; draw < messages * count; draw++) {
      const time = 1000 + draw * period + 5.5;
      while (next < arrivals.length && (arrivals[next] as [number, number])[0] <= time) {
        const [at, m] = arrivals[next] as [number, number];
        sendMessage(send, at, m, count);
        next++;
      }
      const expected = dues.filter((due) => due <= time).length - 1;
      // Not early: no frame due after `time`; not late: the last one due by then.
      expect(shownMarker(hub, time), `draw ${draw} at ${time.toFixed(1)}`).toBe(expected % 128);
    }
  });

  it.each([4, 6, 10])("draws the same picture as the same frames arriving one by one at their due times, %i to a message", (full) => {
    const ahead = scene();
    const oneByOne = scene();
    ahead.hub.register({ fps: 60 }).setVisible(true);
    oneByOne.hub.register({ fps: 60 }).setVisible(true);
    const frames: { due: number; level: number; beat: boolean }[] = [];
    const messages: { at: number; first: number; count: number }[] = [];
    for (let m = 0, at = 500; m < 40; m++) {
      // `full` frames a message, or fewer when the engine's buffer held less; a 400 ms gap midway.
      const count = m % 7 === 3 ? 1 : m % 5 === 2 ? full - 1 : full;
      messages.push({ at, first: frames.length, count });
      for (let k = 0; k < count; k++) frames.push({ due: at + k * period, level: (m * 53 + k * 29) % 256, beat: (m + k) % 6 === 0 });
      at += count * period + (m === 20 ? 400 : (m % 3) * 0.7);
    }
    const drawn = { ahead: [] as number[][], oneByOne: [] as number[][] };
    let nextMessage = 0;
    let nextFrame = 0;
    const end = (frames[frames.length - 1] as { due: number }).due + 500;
    for (let time = 480; time < end; time += period + ((time * 13) % 3) - 1) {
      while (nextMessage < messages.length && (messages[nextMessage] as { at: number }).at <= time) {
        const { at, first, count } = messages[nextMessage] as { at: number; first: number; count: number };
        for (let k = 0; k < count; k++) {
          const frame = frames[first + k] as { due: number; level: number; beat: boolean };
          ahead.send(at, frame.level, { beat: frame.beat, lead: frame.due - at });
        }
        nextMessage++;
      }
      while (nextFrame < frames.length && (frames[nextFrame] as { due: number }).due <= time) {
        const frame = frames[nextFrame] as { due: number; level: number; beat: boolean };
        oneByOne.send(frame.due, frame.level, { beat: frame.beat });
        nextFrame++;
      }
      for (const [name, hub] of [["ahead", ahead.hub], ["oneByOne", oneByOne.hub]] as const) {
        const frame = hub.getFrame(time);
        drawn[name].push([...frame.bands, frame.rms, frame.peak, frame.beat, frame.beatCount, frame.live ? 1 : 0]);
      }
    }
    expect(drawn.ahead.length).toBeGreaterThan(150);
    expect(drawn.ahead).toEqual(drawn.oneByOne);
  });

  it("lets a newer message replace what an older one holds for the same time or later", () => {
    const { hub, send } = scene();
    hub.register({ fps: 60, waveform: true }).setVisible(true);
    sendMessage(send, 1000, 0);
    const shown = [0, 1].map((i) => shownMarker(hub, 1000 + i * period));
    // The next message comes early, before the older one's third frame is due.
    sendMessage(send, 1000 + 2 * period - 1, 1);
    shown.push(...[2, 3, 4, 5].map((i) => shownMarker(hub, 1000 + i * period)));
    expect(shown).toEqual([0, 1, 4, 5, 6, 7]);
  });

  it.each([6, 10])("keeps every frame of two messages of %i waiting at once, each shown at its time", (count) => {
    const { hub, send } = scene();
    hub.register({ fps: 60, waveform: true }).setVisible(true);
    // The second message arrives before any frame of the first is due, and starts after its last.
    sendMessage(send, 1000, 0, count);
    for (let k = 0; k < count; k++) send(1000, 60 + k, { lead: (count + k) * period + 1, waveform: new Array(512).fill(count + k) });
    const shown = Array.from({ length: 2 * count + 1 }, (_, i) => shownMarker(hub, 1000 + i * period + 2));
    expect(shown).toEqual([...Array.from({ length: 2 * count }, (_, i) => i), 2 * count - 1]);
  });

  it.each<[string, (s: ReturnType<typeof scene>, viewer: ReturnType<ReturnType<typeof scene>["hub"]["register"]>) => void]>([
    ["a seek or a track change", (s) => s.jump()],
    ["a pause (the stream closes)", (_s, viewer) => viewer.setVisible(false)],
  ])("drops the frames already sent on %s", (_name, cut) => {
    const s = scene();
    const viewer = s.hub.register({ fps: 60, waveform: true });
    viewer.setVisible(true);
    expect(s.jumpListeners.size).toBe(1);
    sendMessage(s.send, 1000, 0);
    expect(shownMarker(s.hub, 1000 + period)).toBe(1);
    cut(s, viewer);
    viewer.setVisible(true);
    for (let i = 2; i < 8; i++) expect(shownMarker(s.hub, 1000 + i * period + 1)).toBeLessThanOrEqual(1);
    // The next message after the seek shows at once.
    sendMessage(s.send, 1200, 3);
    expect(shownMarker(s.hub, 1201)).toBe(12);
    viewer.release();
    expect(s.jumpListeners.size).toBe(0);
  });
});
