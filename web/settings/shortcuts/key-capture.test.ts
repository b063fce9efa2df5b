import { describe, expect, it } from "vitest";

import { captureStep } from "./key-capture";

describe("a key press while an action listens", () => {
  it.each([
    ["Shift alone", { key: "Shift", repeat: false }, false, "ignore"],
    ["AltGraph alone", { key: "AltGraph", repeat: false }, false, "ignore"],
    ["a repeat of A", { key: "a", repeat: true }, false, "ignore"],
    ["a repeat of Escape", { key: "Escape", repeat: true }, false, "ignore"],
    ["Tab", { key: "Tab", repeat: false }, false, "move_on"],
    ["Tab on a button", { key: "Tab", repeat: false }, true, "move_on"],
    ["Escape", { key: "Escape", repeat: false }, true, "end"],
    ["Enter on a button", { key: "Enter", repeat: false }, true, "pass"],
    ["Space on a button", { key: " ", repeat: false }, true, "pass"],
    ["Enter elsewhere", { key: "Enter", repeat: false }, false, "take"],
    ["A", { key: "a", repeat: false }, true, "take"],
    ["F5", { key: "F5", repeat: false }, false, "take"],
  ] as const)("%s", (_name, event, onButton, step) => {
    expect(captureStep(event, onButton)).toBe(step);
  });
});
