// A benchmark step recorded in a Chromium performance trace when ZUNO_BENCH_TRACE names a folder,
// with where its main-thread time went printed by kind and the compositing threads' processor time;
// without the folder the step is not run.
import { join } from "node:path";
import type { Page } from "@playwright/test";

import { traceBreakdown, type Breakdown } from "./trace-breakdown";

const tracePath = process.env.ZUNO_BENCH_TRACE;
const traceCategories = ["devtools.timeline", "disabled-by-default-devtools.timeline", "disabled-by-default-devtools.timeline.frame", "blink.user_timing", "v8.execute"];

/** Records `run` in a trace file named `name`, prints where the main thread's time went and gives
 * the whole breakdown (none without the folder). */
export async function traced(page: Page, name: string, run: () => Promise<void>): Promise<Breakdown | null> {
  const browser = page.context().browser();
  if (!tracePath || !browser) return null;
  const file = join(tracePath, `${name}.json`);
  await browser.startTracing(page, { path: file, categories: traceCategories });
  await run();
  await browser.stopTracing();
  const breakdown = traceBreakdown(file);
  const { totals, top, compositing } = breakdown;
  const kinds = Object.entries(totals)
    .map(([kind, ms]) => `${kind} ${ms.toFixed(1)}`)
    .join(", ");
  console.log(`${name} trace, main-thread ms: ${kinds}`);
  console.log(`${name} trace, most own time (ms): ${top.map(([event, ms]) => `${event} ${ms.toFixed(1)}`).join(", ")}`);
  console.log(`${name} trace, compositing threads' processor ms: page compositor ${compositing.page.toFixed(1)}, display compositor ${compositing.display.toFixed(1)}`);
  return breakdown;
}
