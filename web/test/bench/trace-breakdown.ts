// Where a page's main-thread time went, from a Chromium performance trace (the JSON the
// browser's tracing writes): each event's own time (less the events nested in it) on the
// renderer's main thread, summed by kind, over the frames the trace holds.
import { readFileSync } from "node:fs";

interface TraceEvent {
  name: string;
  ph: string;
  ts: number;
  dur?: number;
  /** The thread's own running time, where the trace records it (not while the thread waited
   * for a core). */
  tdur?: number;
  pid: number;
  tid: number;
  args?: { name?: string };
}

type TimeKind = "script" | "style" | "layout" | "paint" | "other";

/** The kind of main-thread work a trace event names. */
function kindOf(name: string): TimeKind {
  if (/^(FunctionCall|EvaluateScript|TimerFire|FireAnimationFrame|EventDispatch|v8\.|V8\.|RunMicrotasks|FireIdleCallback|XHRReadyStateChange|ParseHTML|MajorGC|MinorGC|BlinkGC)/.test(name)) return "script";
  if (/^(UpdateLayoutTree|RecalculateStyles|ParseAuthorStyleSheet|ScheduleStyleRecalculation|StyleInvalidatorInvalidationTracking)/.test(name)) return "style";
  if (/^(Layout|LayoutShift|UpdateLayout|IntersectionObserverController)/.test(name)) return "layout";
  if (/^(Paint|PrePaint|PaintImage|Layerize|UpdateLayer|UpdateLayerTree|CompositeLayers|Commit|Decode|Rasterize|RasterTask|ImageDecodeTask)/.test(name)) return "paint";
  return "other";
}

export interface Breakdown {
  frames: number;
  /** The main thread's busy time in each frame (the tasks begun between two frame starts), ms. */
  frameWork: number[];
  /** The same tasks' running time on a core, ms: on a loaded machine the busy time also holds
   * the waits for a core, this does not. */
  frameCpu: number[];
  /** Main-thread time by kind, in ms over the whole trace. */
  totals: Record<TimeKind, number>;
  /** The events with the most own time, by name, in ms. */
  top: [string, number][];
  /** Processor time of the threads that put the page's frames on screen, in ms over the trace:
   * the page's compositor thread and the display compositor (which, drawing in software, fills
   * every changed pixel of each frame). */
  compositing: { page: number; display: number };
}

/** Processor time (wall time where the trace has none) of the outermost events on the threads
 * named `name`, in ms. */
function threadTime(events: TraceEvent[], name: string): number {
  const threads = new Set(events.filter((e) => e.ph === "M" && e.name === "thread_name" && e.args?.name === name).map((e) => `${e.pid}:${e.tid}`));
  const byThread = new Map<string, TraceEvent[]>();
  for (const e of events) {
    const key = `${e.pid}:${e.tid}`;
    if (e.ph !== "X" || !(e.dur && e.dur > 0) || !threads.has(key)) continue;
    const list = byThread.get(key);
    if (list) list.push(e);
    else byThread.set(key, [e]);
  }
  let us = 0;
  for (const list of byThread.values()) {
    list.sort((a, b) => a.ts - b.ts || b.dur! - a.dur!);
    let end = -Infinity;
    for (const e of list) {
      if (e.ts < end) continue;
      end = e.ts + e.dur!;
      us += e.tdur ?? e.dur!;
    }
  }
  return us / 1000;
}

/** Own time by kind on the renderer main thread between the first and last frame of `path`. */
export function traceBreakdown(path: string): Breakdown {
  const parsed = JSON.parse(readFileSync(path, "utf8")) as { traceEvents: TraceEvent[] } | TraceEvent[];
  const events = Array.isArray(parsed) ? parsed : parsed.traceEvents;
  const main = events.find((e) => e.ph === "M" && e.name === "thread_name" && e.args?.name === "CrRendererMain");
  if (!main) throw new Error(`no renderer main thread in ${path}`);
  const onMain = events
    .filter((e) => e.pid === main.pid && e.tid === main.tid && e.ph === "X" && (e.dur ?? 0) > 0)
    .sort((a, b) => a.ts - b.ts || (b.dur ?? 0) - (a.dur ?? 0));
  // Own time: an event's duration less the durations of the events directly inside it.
  const own = new Map<TraceEvent, number>();
  const stack: TraceEvent[] = [];
  for (const event of onMain) {
    while (stack.length > 0 && stack.at(-1)!.ts + stack.at(-1)!.dur! <= event.ts) stack.pop();
    const parent = stack.at(-1);
    if (parent) own.set(parent, (own.get(parent) ?? parent.dur!) - Math.min(event.dur!, parent.ts + parent.dur! - event.ts));
    own.set(event, own.get(event) ?? event.dur!);
    stack.push(event);
  }
  const totals: Record<TimeKind, number> = { script: 0, style: 0, layout: 0, paint: 0, other: 0 };
  const byName = new Map<string, number>();
  for (const [event, us] of own) {
    // The task wrappers hold only the scheduler's own time.
    totals[kindOf(event.name)] += us / 1000;
    byName.set(event.name, (byName.get(event.name) ?? 0) + us / 1000);
  }
  const starts = events
    .filter((e) => e.pid === main.pid && e.tid === main.tid && e.name === "BeginMainThreadFrame")
    .map((e) => e.ts)
    .sort((a, b) => a - b);
  // Tasks on the thread's top level (no event around them), counted in the frame they begin in.
  const frameWork = starts.slice(1).map(() => 0);
  const frameCpu = starts.slice(1).map(() => 0);
  let end = -Infinity;
  for (const event of onMain) {
    if (event.ts < end) continue;
    end = event.ts + event.dur!;
    let frame = starts.findLastIndex((start) => start <= event.ts);
    if (frame >= frameWork.length) frame = -1;
    if (frame < 0) continue;
    frameWork[frame]! += event.dur! / 1000;
    frameCpu[frame]! += (event.tdur ?? event.dur!) / 1000;
  }
  const top = [...byName].sort((a, b) => b[1] - a[1]).slice(0, 12);
  const compositing = { page: threadTime(events, "Compositor"), display: threadTime(events, "VizCompositorThread") };
  return { frames: starts.length, frameWork, frameCpu, totals, top, compositing };
}

/** The breakdown as lines: each kind's ms per frame. */
export function breakdownLines(what: string, b: Breakdown): string[] {
  const perFrame = (ms: number) => (b.frames > 0 ? ms / b.frames : Number.NaN).toFixed(2);
  const kinds = (Object.keys(b.totals) as TimeKind[]).map((kind) => `${kind} ${perFrame(b.totals[kind])}`).join(", ");
  const quantiles = (values: number[]) => {
    const sorted = [...values].sort((x, y) => x - y);
    const at = (q: number) => (sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? Number.NaN).toFixed(1);
    return `p50 ${at(0.5)} ms p95 ${at(0.95)} ms (${sorted.length} frames)`;
  };
  return [
    `${what}: main-thread work per frame ${quantiles(b.frameWork)}`,
    `${what}: main-thread CPU per frame ${quantiles(b.frameCpu)}`,
    `${what}: main-thread ms per frame over ${b.frames} frames: ${kinds}`,
    `${what}: most own time: ${b.top.map(([name, ms]) => `${name} ${perFrame(ms)}`).join(", ")}`,
  ];
}
