// A part of the page kept out of its first script: the part's module is fetched at the first idle
// moment after the part mounted (after the page's first frame), or at once when the part is wanted
// before then (its dialog asked open), and the part is drawn from then on. Until the module is in,
// nothing is drawn in its place; the stores it reads keep any request made meanwhile.
import { useEffect, useState, type ComponentType, type ReactNode } from "react";

import { partLoader, type PartLoader } from "./part-loader";
import { whenIdle } from "./when-idle";

export interface IdlePart<P> {
  (props: P): ReactNode;
  /** The part's loader, for a caller that readies it ahead of its mounting. */
  loader: PartLoader<ComponentType<P>>;
}

const notWanted = () => false;

/** `useWanted` (a hook) tells whether the part is needed now, so an early need does not wait. */
export function idlePart<P extends object>(fetchPart: () => Promise<ComponentType<P>>, useWanted: () => boolean = notWanted): IdlePart<P> {
  const loader = partLoader(fetchPart);
  function Part(props: P): ReactNode {
    const part = useLoadedPart(loader, useWanted());
    if (!part) return null;
    const Loaded = part;
    // The module's own export, the same component at every render once it is in.
    // eslint-disable-next-line react-hooks/static-components
    return <Loaded {...props} />;
  }
  return Object.assign(Part, { loader });
}

/** The value of a part's module once it is in, else null. Its module is asked for at once on
 * mounting when `atOnce` holds (a part drawn as soon as it is wanted: the lists the first reads
 * fill; until it is in, the caller draws what it draws while its data loads), else at the first
 * idle moment, or at once as soon as `atOnce` turns true. A failed fetch is told on the console
 * and asked for again at the next mounting. */
export function useLoadedPart<T>(loader: PartLoader<T>, atOnce = true): T | null {
  const [part, setPart] = useState<T | null>(() => loader.loaded());
  useEffect(() => {
    if (part) return;
    let live = true;
    const fetchNow = () => {
      loader.load().then(
        (loaded) => live && setPart(() => loaded),
        (failure: unknown) => console.warn("A part of the page could not be loaded", failure),
      );
    };
    if (atOnce) {
      fetchNow();
      return () => {
        live = false;
      };
    }
    const cancel = whenIdle(fetchNow);
    return () => {
      live = false;
      cancel();
    };
  }, [loader, part, atOnce]);
  return part;
}

/** Fetches the given parts' modules at the first idle moment after mounting, so a part drawn only
 * on demand (a view opened by the user) is drawn at once when first asked for. */
export function usePreloadAtIdle(loaders: readonly PartLoader<unknown>[]): void {
  useEffect(
    () =>
      whenIdle(() => {
        for (const loader of loaders) loader.load().catch(() => undefined);
      }),
    [loaders],
  );
}
