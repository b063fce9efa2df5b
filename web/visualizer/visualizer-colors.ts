// The theme colours a drawer uses, read from the root element's custom properties, and a watch
// that reads them again one animation frame after the theme changes. The start-up theme writes
// the root's inline style; the theme applier marks `data-density` after every apply.

export interface VisualizerColors {
  primary: string;
  accent: string;
  player: string;
  border: string;
  foreground: string;
  background: string;
}

export const fallbackVisualizerColors: VisualizerColors = {
  primary: "#eb6f92",
  accent: "#26233a",
  player: "#181623",
  border: "#c4a7e7",
  foreground: "#e0def4",
  background: "#191724",
};

const colorNames = Object.keys(fallbackVisualizerColors) as (keyof VisualizerColors)[];

/** Reads the colours into `target` (or a new record); answers whether any of them changed. */
export function readVisualizerColors(root: Element, target: VisualizerColors): boolean {
  const style = getComputedStyle(root);
  let changed = false;
  for (const name of colorNames) {
    const value = style.getPropertyValue(`--${name}`).trim() || fallbackVisualizerColors[name];
    if (target[name] !== value) {
      target[name] = value;
      changed = true;
    }
  }
  return changed;
}

/** Calls `onChange` one animation frame after each theme change of `root`; answers the unwatch. */
export function watchThemeChanges(root: Element, onChange: () => void): () => void {
  let pending = 0;
  const observer = new MutationObserver(() => {
    if (pending !== 0) return;
    pending = requestAnimationFrame(() => {
      pending = 0;
      onChange();
    });
  });
  observer.observe(root, { attributes: true, attributeFilter: ["style", "data-density"] });
  return () => {
    observer.disconnect();
    if (pending !== 0) cancelAnimationFrame(pending);
  };
}
