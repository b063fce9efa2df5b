// Settles once the root has drawn what the page opens on (the shell, a compact player or the
// first-run wizard) and that frame is painted: the queue's large read waits for it, so that its
// answer does not land between the first screen's reads and their first frame.
import { useEffect } from "react";

import { afterPaint } from "../ui/after-paint";

let drawn: () => void = () => {};
/** Settles after the first frame that holds the page's first screen. */
export const firstScreenDrawn = new Promise<void>((resolve) => {
  drawn = resolve;
});

/** Drawn beside the first screen; tells `firstScreenDrawn` once, after its first commit's frame. */
export function FirstScreenDrawn(): null {
  useEffect(() => afterPaint(drawn), []);
  return null;
}
