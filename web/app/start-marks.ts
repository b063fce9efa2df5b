// Marks of the page's start on the performance timeline (`zuno:start:<step>`, the first time each
// step is reached), which the warm start benchmark reads to tell where the start's time goes.
export function markStart(step: string): void {
  const name = `zuno:start:${step}`;
  if (performance.getEntriesByName(name, "mark").length === 0) performance.mark(name);
}
