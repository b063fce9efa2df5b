// A screen's own copy of state that also lives in the address (a tab, a period): a change shows
// at once, in the frame of the press, while the address is written after it; a change of the
// address from outside (back, forward, a link) replaces the copy.
import { useCallback, useState } from "react";

export function useAddressState<T>(fromAddress: T, writeAddress: (value: T) => void): [T, (value: T) => void] {
  const key = JSON.stringify(fromAddress);
  const [shown, setShown] = useState(fromAddress);
  const [seen, setSeen] = useState(key);
  if (seen !== key) {
    setSeen(key);
    setShown(fromAddress);
  }
  const change = useCallback(
    (value: T) => {
      setShown(value);
      writeAddress(value);
    },
    [writeAddress],
  );
  return [shown, change];
}
