// The palette's session beside its open state: the text, the active option and the sections'
// answers. An opening starts the session over while the open state changes, before the palette
// renders, so its first frame draws the empty query's answers in one render. A closing stops the
// running pass at once and starts over once the closed palette has been painted, so the next
// opening finds the empty query's options already drawn and draws only what changed since.
import { createStore } from "zustand/vanilla";

import { afterPaint } from "../ui/after-paint";
import { runPalettePass, type PaletteAnswers } from "./palette-pass";
import { orderedProviders, paletteProviderRegistry } from "./palette-providers";
import { commandPaletteStore } from "./palette-store";

interface PaletteSession {
  text: string;
  active: number;
  answers: PaletteAnswers;
  /** Some provider's promise is still outstanding. */
  busy: boolean;
  /** The running pass's controller. */
  pass: AbortController | null;
}

export const paletteSessionStore = createStore<PaletteSession>(() => ({ text: "", active: 0, answers: new Map(), busy: false, pass: null }));

/** Aborts the running pass and starts one for `text` (the active option back to the first), from
 * `previous`, by default this opening's last answers. Array answers are there on return. */
export function searchPalette(text: string, previous: PaletteAnswers = paletteSessionStore.getState().answers): void {
  paletteSessionStore.getState().pass?.abort();
  const pass = new AbortController();
  paletteSessionStore.setState({ text, active: 0, pass });
  const providers = orderedProviders(paletteProviderRegistry.getState().providers);
  runPalettePass(providers, text.trim(), pass.signal, previous, (next) => paletteSessionStore.setState(next));
}

/** An empty text, the first option, and the empty query from no answers. */
export function startPaletteOver(): void {
  searchPalette("", new Map());
}

export function stopPalettePass(): void {
  paletteSessionStore.getState().pass?.abort();
}

export function setActiveOption(active: number): void {
  paletteSessionStore.setState({ active });
}

commandPaletteStore.subscribe((state, previous) => {
  if (state.open === previous.open) return;
  if (state.open) {
    startPaletteOver();
    return;
  }
  stopPalettePass();
  afterPaint(() => {
    if (!commandPaletteStore.getState().open) startPaletteOver();
  });
});
