// One canvas's drawing: its context and drawer, its size within the pixel budget, and the loop
// that paces the frames, runs only while the canvas is on screen and the document visible, and
// stops once the picture has come to rest while nothing plays.
import { analysisHub } from "./analysis-hub";
import { canvasScale, minimumFrameInterval, nextDueTime, slowFrameCount, slowFrameLimit } from "./driver-rules";
import type { DisplayFrame } from "./display-frame";
import type { DrawState, DrawingContext, ResolvedPresetSettings, VisualizerDrawer, VisualizerPreset } from "./preset-types";
import { fallbackVisualizerColors, readVisualizerColors, watchThemeChanges } from "./visualizer-colors";

export interface DriverInputs {
  settings: ResolvedPresetSettings;
  /** Something is playing. */
  active: boolean;
  powerSaver: boolean;
  /** Frames a second the drawing is capped at, or null. */
  drawCap: number | null;
}

const silentLevel = 0.002;

function isSilent(frame: DisplayFrame): boolean {
  if (frame.rms > silentLevel || frame.peak > silentLevel) return false;
  for (let i = 0; i < frame.bands.length; i++) if ((frame.bands[i] as number) > silentLevel) return false;
  return true;
}

export class VisualizerDriver {
  private context: DrawingContext | null = null;
  private drawer: VisualizerDrawer | null = null;
  private inputs: DriverInputs;
  private readonly state: DrawState;
  private onScreen = false;
  private disposed = false;
  private pending = 0;
  private nextDue = Number.NEGATIVE_INFINITY;
  private lastDrawn: number | null = null;
  private slowCount = 0;
  private slow = false;
  private needsResize = true;
  private averageCost = 0;
  private size = { width: 0, height: 0, scale: 0, pixelWidth: 0, pixelHeight: 0 };
  private readonly cleanups: (() => void)[] = [];
  private readonly reducedMotionQuery: MediaQueryList | null;

  constructor(
    private readonly canvas: HTMLCanvasElement,
    private readonly preset: VisualizerPreset,
    inputs: DriverInputs,
    private readonly getFrame: (time: number) => DisplayFrame = (time) => analysisHub.getFrame(time),
  ) {
    this.inputs = inputs;
    const root = document.documentElement;
    this.state = { colors: { ...fallbackVisualizerColors }, settings: inputs.settings, time: 0, active: inputs.active, reducedMotion: false, lite: false };
    readVisualizerColors(root, this.state.colors);
    this.reducedMotionQuery = typeof matchMedia === "function" ? matchMedia("(prefers-reduced-motion: reduce)") : null;
    this.cleanups.push(
      watchThemeChanges(root, () => {
        if (readVisualizerColors(root, this.state.colors)) this.wake();
      }),
    );
    const resizeObserver = typeof ResizeObserver === "function" ? new ResizeObserver(() => this.requestResize()) : null;
    resizeObserver?.observe(canvas);
    this.cleanups.push(() => resizeObserver?.disconnect());
    this.watchPixelRatio();
    const onVisibility = () => (document.hidden ? this.cancel() : this.wake());
    document.addEventListener("visibilitychange", onVisibility);
    this.cleanups.push(() => document.removeEventListener("visibilitychange", onVisibility));
    if (preset.kind === "webgl2") {
      const lost = (event: Event) => {
        event.preventDefault();
        this.cancel();
        this.drawer?.dispose?.();
        this.drawer = null;
        this.context = null;
      };
      const restored = () => {
        this.setUp();
        this.requestResize();
      };
      canvas.addEventListener("webglcontextlost", lost);
      canvas.addEventListener("webglcontextrestored", restored);
      this.cleanups.push(() => {
        canvas.removeEventListener("webglcontextlost", lost);
        canvas.removeEventListener("webglcontextrestored", restored);
      });
    }
    this.setUp();
  }

  /** New settings, playing state, power saver or cap. */
  update(inputs: DriverInputs): void {
    if (inputs.powerSaver !== this.inputs.powerSaver) this.needsResize = true;
    this.inputs = inputs;
    this.wake();
  }

  setOnScreen(onScreen: boolean): void {
    this.onScreen = onScreen;
    if (onScreen) this.wake();
    else this.cancel();
  }

  dispose(): void {
    if (this.disposed) return;
    this.disposed = true;
    this.cancel();
    for (const cleanup of this.cleanups.splice(0)) cleanup();
    this.drawer?.dispose?.();
    this.drawer = null;
    this.context = null;
  }

  /** Whether the device was found too slow for full quality. @public */
  get markedSlow(): boolean {
    return this.slow;
  }

  private get lite(): boolean {
    return this.inputs.powerSaver || this.slow;
  }

  private setUp(): void {
    const context =
      this.preset.kind === "webgl2" ? this.canvas.getContext("webgl2", { antialias: false }) : this.canvas.getContext("2d");
    if (context === null) return;
    this.context = context;
    this.drawer = this.preset.create();
    this.drawer.init?.(context);
    this.size = { width: 0, height: 0, scale: 0, pixelWidth: 0, pixelHeight: 0 };
    this.needsResize = true;
  }

  // A media query on the current ratio, armed again after every change.
  private watchPixelRatio(): void {
    if (typeof matchMedia !== "function") return;
    let query: MediaQueryList | null = null;
    const arm = () => {
      query?.removeEventListener("change", onChange);
      query = matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
      query.addEventListener("change", onChange);
    };
    const onChange = () => {
      arm();
      this.requestResize();
    };
    arm();
    this.cleanups.push(() => query?.removeEventListener("change", onChange));
  }

  private requestResize(): void {
    this.needsResize = true;
    this.wake();
  }

  private resize(): void {
    this.needsResize = false;
    if (this.drawer === null || this.context === null) return;
    const box = this.canvas.getBoundingClientRect();
    const width = Math.max(1, Math.round(box.width));
    const height = Math.max(1, Math.round(box.height));
    const scale = canvasScale(width, height, window.devicePixelRatio || 1, this.lite);
    const pixelWidth = Math.max(1, Math.round(width * scale));
    const pixelHeight = Math.max(1, Math.round(height * scale));
    const last = this.size;
    if (last.width === width && last.height === height && last.scale === scale && this.canvas.width === pixelWidth && this.canvas.height === pixelHeight) return;
    this.canvas.width = pixelWidth;
    this.canvas.height = pixelHeight;
    if ("setTransform" in this.context) this.context.setTransform(scale, 0, 0, scale, 0, 0);
    else this.context.viewport(0, 0, pixelWidth, pixelHeight);
    this.size = { width, height, scale, pixelWidth, pixelHeight };
    this.drawer.resize(width, height, scale);
  }

  private running(): boolean {
    return this.onScreen && !document.hidden && !this.disposed;
  }

  private wake(): void {
    if (this.pending === 0 && this.running()) this.pending = requestAnimationFrame(this.onAnimationFrame);
  }

  private cancel(): void {
    if (this.pending !== 0) cancelAnimationFrame(this.pending);
    this.pending = 0;
  }

  private clear(context: DrawingContext): void {
    if (!("clearRect" in context)) return;
    context.save();
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.clearRect(0, 0, this.canvas.width, this.canvas.height);
    context.restore();
  }

  private readonly onAnimationFrame = (time: number): void => {
    this.pending = 0;
    if (!this.running()) return;
    if (this.needsResize) this.resize();
    const drawer = this.drawer;
    const context = this.context;
    if (drawer === null || context === null) return;
    const reducedMotion = (this.reducedMotionQuery?.matches ?? false) || document.documentElement.getAttribute("data-reduce-motion") === "true";
    const interval = minimumFrameInterval(reducedMotion, this.inputs.drawCap);
    if (time < this.nextDue - 0.5) {
      this.wake();
      return;
    }
    this.nextDue = nextDueTime(time, this.nextDue, interval);
    const dt = this.lastDrawn === null ? 0 : Math.min(0.1, Math.max(0, (time - this.lastDrawn) / 1000));
    this.lastDrawn = time;

    const started = performance.now();
    const state = this.state;
    state.settings = this.inputs.settings;
    state.time = time;
    state.active = this.inputs.active;
    state.reducedMotion = reducedMotion;
    state.lite = this.lite;
    const frame = this.getFrame(time);
    // A frame that would draw what the canvas already shows leaves it untouched, so the web view
    // has nothing to repaint.
    if (drawer.step !== undefined && drawer.paint !== undefined) {
      if (drawer.step(frame, dt, state)) {
        this.clear(context);
        drawer.paint();
      }
    } else {
      this.clear(context);
      drawer.render(frame, dt, state);
    }
    const cost = performance.now() - started;
    this.averageCost += (cost - this.averageCost) * 0.1;
    if (!this.slow) {
      this.slowCount = slowFrameCount(this.slowCount, cost);
      if (this.slowCount >= slowFrameLimit) {
        this.slow = true;
        this.needsResize = true;
      }
    }
    if (!this.inputs.active && isSilent(frame) && (drawer.settled?.() ?? true)) return;
    this.wake();
  };
}
