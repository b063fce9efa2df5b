// A 2D context for drawer tests that records every call with the drawing state at that moment,
// and groups the calls into the paths that were filled or stroked.
export interface RecordedCall {
  op: string;
  args: unknown[];
  fillStyle: unknown;
  strokeStyle: unknown;
  globalAlpha: number;
  lineWidth: number;
}

export interface RecordedPath {
  op: "fill" | "stroke";
  style: unknown;
  globalAlpha: number;
  lineWidth: number;
  /** The rectangles (x, y, width, height) and the points of moveTo / lineTo, in order. */
  rects: number[][];
  points: number[][];
  arcs: number[][];
}

const recordedOps = [
  "beginPath",
  "closePath",
  "rect",
  "roundRect",
  "moveTo",
  "lineTo",
  "arc",
  "fill",
  "stroke",
  "fillRect",
  "clearRect",
  "save",
  "restore",
  "setTransform",
  "drawImage",
  "getImageData",
];

export function recordingContext() {
  const calls: RecordedCall[] = [];
  const state: Record<string, unknown> = { fillStyle: "", strokeStyle: "", globalAlpha: 1, lineWidth: 1, globalCompositeOperation: "source-over", lineCap: "butt", lineJoin: "miter" };
  for (const op of recordedOps) {
    state[op] = (...args: unknown[]) =>
      calls.push({ op, args, fillStyle: state.fillStyle, strokeStyle: state.strokeStyle, globalAlpha: state.globalAlpha as number, lineWidth: state.lineWidth as number });
  }
  state.createLinearGradient = () => ({ addColorStop: () => {} });

  function paths(): RecordedPath[] {
    const found: RecordedPath[] = [];
    let rects: number[][] = [];
    let points: number[][] = [];
    let arcs: number[][] = [];
    for (const call of calls) {
      const args = call.args as number[];
      if (call.op === "beginPath") {
        rects = [];
        points = [];
        arcs = [];
      } else if (call.op === "rect" || call.op === "roundRect") rects.push(args.slice(0, 4));
      else if (call.op === "moveTo" || call.op === "lineTo") points.push(args.slice(0, 2));
      else if (call.op === "arc") arcs.push(args.slice(0, 3));
      else if (call.op === "fill" || call.op === "stroke") {
        found.push({ op: call.op, style: call.op === "fill" ? call.fillStyle : call.strokeStyle, globalAlpha: call.globalAlpha, lineWidth: call.lineWidth, rects, points, arcs });
      }
    }
    return found;
  }

  return { context: state as unknown as CanvasRenderingContext2D, calls, paths, clear: () => (calls.length = 0) };
}

/** A seeded uniform source in [0, 1) (mulberry32). */
export function seededRandom(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
