// What a page's JS heap holds after a garbage collection, from a heap snapshot taken through the
// DevTools protocol: the bytes of compiled code (the engine's optimised functions and their
// data, which grow while hot functions are compiled) apart from everything else the page holds.
import type { CDPSession } from "@playwright/test";

interface Snapshot {
  snapshot: { meta: { node_fields: string[]; node_types: [string[], ...unknown[]] } };
  nodes: number[];
}

export interface HeapHolding {
  codeBytes: number;
  otherBytes: number;
}

/** Collects garbage, takes a heap snapshot and sums its nodes' own sizes, code apart. */
export async function heapHolding(cdp: CDPSession): Promise<HeapHolding> {
  await cdp.send("HeapProfiler.collectGarbage");
  const chunks: string[] = [];
  const collect = (event: { chunk: string }) => chunks.push(event.chunk);
  cdp.on("HeapProfiler.addHeapSnapshotChunk", collect);
  await cdp.send("HeapProfiler.takeHeapSnapshot", { reportProgress: false });
  cdp.off("HeapProfiler.addHeapSnapshotChunk", collect);
  const parsed = JSON.parse(chunks.join("")) as Snapshot;
  const fields = parsed.snapshot.meta.node_fields;
  const types = parsed.snapshot.meta.node_types[0];
  const typeAt = fields.indexOf("type");
  const sizeAt = fields.indexOf("self_size");
  const held = { codeBytes: 0, otherBytes: 0 };
  for (let i = 0; i < parsed.nodes.length; i += fields.length) {
    const size = parsed.nodes[i + sizeAt] as number;
    if (types[parsed.nodes[i + typeAt] as number] === "code") held.codeBytes += size;
    else held.otherBytes += size;
  }
  return held;
}
