// Key chords sent through WebDriver's actions, shared by the benchmarks.

/** Ctrl+Shift+N (the now-playing view), as key actions. */
export const ctrlShiftN = [
  { type: "keyDown", value: "\uE009" },
  { type: "keyDown", value: "\uE008" },
  { type: "keyDown", value: "n" },
  { type: "keyUp", value: "n" },
  { type: "keyUp", value: "\uE008" },
  { type: "keyUp", value: "\uE009" },
];
