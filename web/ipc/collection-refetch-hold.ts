// While a restore runs, the core's "collections changed" events that come with it only mark the
// cached collections stale: the restore's report reads every query again once it is drawn, and
// reading them at each of the events as well would put those reads, their answers and their
// renders on the report's frame. A hold that ends without that full refresh (a failed restore)
// reads the collections the events named, once.
let holds = 0;
let heldRefetch: (() => void) | null = null;

/** Starts a hold; the returned end says whether every query is read again right after it. */
export function holdCollectionRefetches(): (refreshed: boolean) => void {
  holds += 1;
  let ended = false;
  return (refreshed) => {
    if (ended) return;
    ended = true;
    holds -= 1;
    if (holds > 0) return;
    const refetch = heldRefetch;
    heldRefetch = null;
    if (!refreshed) refetch?.();
  };
}

/** Starts `refetch` now through `start` (which may put it off), or keeps it for the end of the
 * running hold, which runs it at once; true when it was kept. */
export function refetchUnlessHeld(refetch: () => void, start: (run: () => void) => void = (run) => run()): boolean {
  if (holds === 0) {
    start(refetch);
    return false;
  }
  heldRefetch = refetch;
  return true;
}
