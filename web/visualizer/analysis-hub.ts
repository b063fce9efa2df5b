// The one analysis stream of the page and the smooth picture made from it. Viewers say whether
// they are visible, how many frames a second they want and whether they need the waveform; the
// hub keeps exactly one stream open at the highest rate a visible viewer asks for, and none
// while the document is hidden or no viewer is visible. Frames only set the next interpolation
// segment; the smoothing runs in `getFrame`, once per animation-frame timestamp, so every
// visualizer drawn in one frame sees the same values. The engine sends frames ahead, several to a
// message, each with its lead: a frame waits until the first animation frame at or after its due
// time, a newer message replaces what an older one holds for the same time or later, and a seek,
// a track change or a closed stream drops every frame still waiting.
import { analysisBandCount, createAnalysisRecord, type AnalysisRecord } from "./analysis-frame";
import { createDisplayFrame, type DisplayFrame } from "./display-frame";
import { onPlaybackJump } from "./playback-jumps";
import { subscribeAnalysis, type AnalysisStreamOptions, type StopAnalysis } from "./subscribe-analysis";

export const defaultViewerFps = 30;
const liveWindowMs = 300;
const attackMs = 50;
const releaseMs = 180;
const beatDecayMs = 150;
// The 48 bands, then rms and peak.
const valueCount = analysisBandCount + 2;
// Frames that may wait for their time at once: two messages' worth; a message holds two to ten.
const pendingCapacity = 20;

export interface ViewerOptions {
  fps?: number;
  waveform?: boolean;
}

export interface ViewerHandle {
  setVisible: (visible: boolean) => void;
  setOptions: (options: ViewerOptions) => void;
  release: () => void;
}

export interface AnalysisHub {
  register: (options?: ViewerOptions) => ViewerHandle;
  getFrame: (time: number) => DisplayFrame;
}

/** What the hub needs of the page, replaceable in tests. */
export interface HubEnvironment {
  subscribe: (options: AnalysisStreamOptions, target: AnalysisRecord, onFrame: (record: AnalysisRecord, hasWaveform: boolean) => void) => StopAnalysis;
  now: () => number;
  documentHidden: () => boolean;
  /** Adds a visibility listener and answers its removal. */
  onVisibilityChange: (listener: () => void) => () => void;
  /** Adds a listener for a seek or a track change and answers its removal. */
  onPlaybackJump?: (listener: () => void) => () => void;
}

const pageEnvironment: HubEnvironment = {
  subscribe: (options, target, onFrame) => subscribeAnalysis(options, target, onFrame),
  now: () => performance.now(),
  documentHidden: () => document.hidden,
  onVisibilityChange: (listener) => {
    document.addEventListener("visibilitychange", listener);
    return () => document.removeEventListener("visibilitychange", listener);
  },
  onPlaybackJump,
};

/** A viewer's rate: 30 when not given or not finite, else rounded into 1..60. */
export function viewerFps(fps: number | undefined): number {
  if (fps === undefined || !Number.isFinite(fps)) return defaultViewerFps;
  return Math.min(60, Math.max(1, Math.round(fps)));
}

interface Viewer {
  visible: boolean;
  fps: number;
  waveform: boolean;
}

/** What a frame sets: the decoded record's values, or a copy of them waiting for its time. */
type FrameValues = Pick<AnalysisRecord, "bands" | "waveform" | "rms" | "peak" | "beat">;

interface PendingFrame extends FrameValues {
  due: number;
  hasWaveform: boolean;
}

export function createAnalysisHub(environment: HubEnvironment = pageEnvironment): AnalysisHub {
  const display = createDisplayFrame();
  const record = createAnalysisRecord();
  const from = new Float32Array(valueCount);
  const to = new Float32Array(valueCount);
  let segmentStart = 0;
  let segmentDuration = 1000 / defaultViewerFps;
  let lastArrival = Number.NEGATIVE_INFINITY;
  let lastComputed: number | null = null;
  let sawWaveform = false;
  const viewers = new Set<Viewer>();
  let stop: StopAnalysis | null = null;
  let streamKey: { fps: number; waveform: boolean } | null = null;
  let removeVisibilityListener: (() => void) | null = null;
  let removeJumpListener: (() => void) | null = null;
  const pending: PendingFrame[] = Array.from({ length: pendingCapacity }, () => ({
    ...createAnalysisRecord(),
    due: 0,
    hasWaveform: false,
  }));
  let pendingStart = 0;
  let pendingCount = 0;
  const pendingAt = (i: number) => pending[(pendingStart + i) % pendingCapacity] as PendingFrame;

  const position = (now: number) => Math.min(1, Math.max(0, (now - segmentStart) / segmentDuration));
  /** Value `i` moved towards its target: the segment at `at` while live, else 0. */
  const eased = (current: number, i: number, live: boolean, at: number, attack: number, release: number) => {
    const target = live ? (from[i] as number) + ((to[i] as number) - (from[i] as number)) * at : 0;
    return current + (target - current) * (target > current ? attack : release);
  };

  /** The frame `frame` takes effect at `now`. */
  function apply(frame: FrameValues, hasWaveform: boolean, now: number): void {
    if (now - lastArrival <= liveWindowMs) {
      // The new segment starts where the picture is now.
      const at = position(now);
      for (let i = 0; i < valueCount; i++) from[i] = (from[i] as number) + ((to[i] as number) - (from[i] as number)) * at;
      const measured = Math.min(100, Math.max(8, now - lastArrival));
      segmentDuration += (measured - segmentDuration) * 0.2;
    } else {
      from.fill(0);
    }
    for (let i = 0; i < analysisBandCount; i++) to[i] = (frame.bands[i] as number) / 255;
    to[analysisBandCount] = frame.rms / 255;
    to[analysisBandCount + 1] = frame.peak / 255;
    segmentStart = now;
    lastArrival = now;
    if (frame.beat) {
      display.beat = 1;
      display.beatCount = (display.beatCount + 1) >>> 0;
    }
    if (hasWaveform) {
      for (let i = 0; i < display.waveform.length; i++) display.waveform[i] = Math.max(-1, (frame.waveform[i] as number) / 127);
      sawWaveform = true;
    }
  }

  /** Every waiting frame due by `time` takes effect, in order, at its due time. */
  function releaseDue(time: number): void {
    while (pendingCount > 0) {
      const head = pendingAt(0);
      if (head.due > time) return;
      pendingStart = (pendingStart + 1) % pendingCapacity;
      pendingCount--;
      apply(head, head.hasWaveform, head.due);
    }
  }

  function dropPending(): void {
    pendingStart = 0;
    pendingCount = 0;
  }

  function onEngineFrame(frame: AnalysisRecord, hasWaveform: boolean): void {
    const now = environment.now();
    const due = now + frame.lead;
    // A newer message knows better what plays from its frame's time on.
    while (pendingCount > 0 && pendingAt(pendingCount - 1).due >= due) pendingCount--;
    if (due <= now) {
      releaseDue(now);
      apply(frame, hasWaveform, now);
      return;
    }
    if (pendingCount === pendingCapacity) releaseDue(pendingAt(0).due);
    const slot = pendingAt(pendingCount);
    pendingCount++;
    slot.due = due;
    slot.hasWaveform = hasWaveform;
    slot.rms = frame.rms;
    slot.peak = frame.peak;
    slot.beat = frame.beat;
    slot.bands.set(frame.bands);
    if (hasWaveform) slot.waveform.set(frame.waveform);
  }

  function closeStream(): void {
    if (stop === null) return;
    dropPending();
    stop();
    stop = null;
    streamKey = null;
    display.bands.fill(0);
    display.rms = 0;
    display.peak = 0;
    display.beat = 0;
    display.live = false;
    display.hasWaveform = false;
    lastArrival = Number.NEGATIVE_INFINITY;
    sawWaveform = false;
  }

  function sync(): void {
    let fps = 0;
    let waveform = false;
    for (const viewer of viewers) {
      if (!viewer.visible) continue;
      fps = Math.max(fps, viewer.fps);
      waveform ||= viewer.waveform;
    }
    if (environment.documentHidden() || fps === 0) {
      closeStream();
      return;
    }
    if (streamKey !== null && streamKey.fps === fps && streamKey.waveform === waveform) return;
    closeStream();
    segmentDuration = 1000 / fps;
    streamKey = { fps, waveform };
    stop = environment.subscribe({ fps, waveform }, record, onEngineFrame);
  }

  function register(options: ViewerOptions = {}): ViewerHandle {
    const viewer: Viewer = { visible: false, fps: viewerFps(options.fps), waveform: options.waveform ?? false };
    viewers.add(viewer);
    if (removeVisibilityListener === null) removeVisibilityListener = environment.onVisibilityChange(sync);
    if (removeJumpListener === null && environment.onPlaybackJump) removeJumpListener = environment.onPlaybackJump(dropPending);
    sync();
    let released = false;
    return {
      setVisible: (visible) => {
        if (released) return;
        viewer.visible = visible;
        sync();
      },
      setOptions: (next) => {
        if (released) return;
        if ("fps" in next) viewer.fps = viewerFps(next.fps);
        if (next.waveform !== undefined) viewer.waveform = next.waveform;
        sync();
      },
      release: () => {
        if (released) return;
        released = true;
        viewers.delete(viewer);
        if (viewers.size === 0 && removeVisibilityListener !== null) {
          removeVisibilityListener();
          removeVisibilityListener = null;
          removeJumpListener?.();
          removeJumpListener = null;
        }
        sync();
      },
    };
  }

  function getFrame(time: number): DisplayFrame {
    if (time === lastComputed) return display;
    releaseDue(time);
    const dt = lastComputed === null ? 0 : Math.min(0.1, Math.max(0, (time - lastComputed) / 1000));
    lastComputed = time;
    const live = time - lastArrival <= liveWindowMs;
    const at = live ? position(time) : 0;
    const attack = 1 - Math.exp((-dt * 1000) / attackMs);
    const release = 1 - Math.exp((-dt * 1000) / releaseMs);
    for (let i = 0; i < analysisBandCount; i++) display.bands[i] = eased(display.bands[i] as number, i, live, at, attack, release);
    display.rms = eased(display.rms, analysisBandCount, live, at, attack, release);
    display.peak = eased(display.peak, analysisBandCount + 1, live, at, attack, release);
    display.beat *= Math.exp((-dt * 1000) / beatDecayMs);
    display.live = live;
    display.hasWaveform = live && sawWaveform && (streamKey?.waveform ?? false);
    return display;
  }

  return { register, getFrame };
}

/** The page's hub, shared by every visualizer. */
export const analysisHub = createAnalysisHub();
