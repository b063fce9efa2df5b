// Whether an overlay that opens rarely but must open fast is in the page: from its first opening,
// or from the first idle moment after it mounted. Once in, it stays, drawn but hidden while closed,
// so an opening only shows what is already laid out.
import { useEffect, useState } from "react";

import { whenIdle } from "./when-idle";

// `beforeIdleKeep` runs just before an idle moment puts it in (not on an opening), to ready what
// its first drawing reads (a function that stays the same).
export function useKeptOnceIdle(open: boolean, beforeIdleKeep?: () => void): boolean {
  const [kept, setKept] = useState(open);
  if (open && !kept) setKept(true);
  useEffect(() => {
    if (kept) return;
    return whenIdle(() => {
      beforeIdleKeep?.();
      setKept(true);
    });
  }, [kept, beforeIdleKeep]);
  return kept || open;
}
