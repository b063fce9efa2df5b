// The one pattern for a text field whose text also lives elsewhere (the address, a saved
// setting): the field keeps its own text as the user types, and the outside follows it, never the
// other way round while the field has focus. `onSettled` gets the trimmed text once typing has
// rested for `delayMs`; an outside value is taken into the field only when it is not the echo of
// what the field itself sent and the field does not have focus (back, forward, a chip pressed),
// or also while it has focus for a field that asks so. `commit` sends a text at once.
import { useCallback, useEffect, useRef, useState } from "react";

export interface KeptTextOptions {
  /** The text as the outside holds it. */
  value: string;
  /** The trimmed text, once it has rested and differs from `value`. */
  onSettled: (text: string) => void;
  delayMs: number;
  /** Take an outside value into the field also while it has focus (a screen whose address is
   * its search: back and forward must show their query). The field's own echo is still no news. */
  followWhileFocused?: boolean;
}

export interface KeptText {
  text: string;
  /** Puts a text into the field (typing, or an action that sets it on purpose). */
  setText: (text: string) => void;
  /** Spread onto the field: the focus the takeover rule looks at. */
  fieldProps: { onFocus: () => void; onBlur: () => void };
  /** Puts `text` into the field and sends it at once (Enter, a picked suggestion); the pause
   * then sends nothing more. */
  commit: (text: string) => void;
}

export function useKeptText({ value, onSettled, delayMs, followWhileFocused = false }: KeptTextOptions): KeptText {
  const [text, setText] = useState(value);
  const [focused, setFocused] = useState(false);
  // The last text the field sent out: the outside's echo of it is no news.
  const [sent, setSent] = useState<string | null>(null);
  const [seen, setSeen] = useState(value);
  if (seen !== value) {
    setSeen(value);
    if (value !== sent && (!focused || followWhileFocused) && value !== text.trim()) setText(value);
  }

  const latest = useRef({ value, onSettled });
  useEffect(() => {
    latest.current = { value, onSettled };
  });
  // When the field's text was last typed: the pause counts from the keystroke, not from the
  // render that shows it. Any other change of the text waits the whole pause.
  const typedAt = useRef<number | null>(null);
  useEffect(() => {
    const since = typedAt.current;
    typedAt.current = null;
    const wait = since === null ? delayMs : Math.max(0, delayMs - (performance.now() - since));
    const timer = setTimeout(() => {
      const trimmed = text.trim();
      if (trimmed === latest.current.value) return;
      setSent(trimmed);
      latest.current.onSettled(trimmed);
    }, wait);
    return () => clearTimeout(timer);
  }, [text, delayMs]);
  const typeText = useCallback((next: string) => {
    typedAt.current = performance.now();
    setText(next);
  }, []);

  const commit = useCallback((next: string) => {
    const trimmed = next.trim();
    typedAt.current = null;
    setText(next);
    setSent(trimmed);
    latest.current.onSettled(trimmed);
  }, []);

  const onFocus = useCallback(() => setFocused(true), []);
  const onBlur = useCallback(() => setFocused(false), []);
  return { text, setText: typeText, fieldProps: { onFocus, onBlur }, commit };
}
