// The log check on a log written as the program writes it: an interface line carries the fixed
// text and the page's text as two `message` fields.
import { mkdtempSync, rmSync, writeFileSync, appendFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, describe, expect, it, vi } from "vitest";

import { checkInterfaceLog, tooManyLines } from "./support/log-check.js";

function uiLine(level, fixed, text) {
  const page = text === undefined ? "" : `,"message":${JSON.stringify(text)}`;
  return `{"timestamp":"2026-01-01T00:00:00Z","level":"${level}","fields":{"message":"${fixed}"${page}},"target":"zuno_ui"}\n`;
}
const coreError = `{"timestamp":"2026-01-01T00:00:00Z","level":"ERROR","fields":{"message":"Could not do it"},"target":"zuno_lib::app"}\n`;

describe("the interface log check", () => {
  const folder = mkdtempSync(join(tmpdir(), "zuno-e2e-log-"));
  const file = join(folder, "zuno.2026-01-01.log");
  afterAll(() => rmSync(folder, { recursive: true, force: true }));
  const state = { seen: 0, expected: [], waiting: new Set() };

  it("judges each new line once, by target, level and the page's text", () => {
    const log = vi.spyOn(console, "log").mockImplementation(() => {});
    const rows = [
      // [why, lines written, expected patterns, failures]
      ["a clean log", [], [], []],
      ["an interface error fails", [uiLine("ERROR", "Interface error", "TypeError: boom")], [], ["interface error: TypeError: boom"]],
      ["the same line is not judged twice", [], [], []],
      ["an expected error passes", [uiLine("ERROR", "Interface error", "Error: provoked")], [/provoked/], []],
      ["an expectation holds for one test only", [uiLine("ERROR", "Interface error", "Error: provoked")], [], ["interface error: Error: provoked"]],
      ["a command not yet in the core is waiting", [uiLine("ERROR", "Interface error", "Command get_library_path not found"), uiLine("ERROR", "Interface error", "Command get_library_path not found")], [], []],
      ["warnings and the core's own errors are not the check's", [uiLine("WARN", "Interface warning", "slow"), coreError], [], []],
      ["dropped lines could hide errors", [uiLine("WARN", tooManyLines)], [], [`the interface log limit dropped lines: ${uiLine("WARN", tooManyLines).trim()}`]],
    ];
    for (const [why, lines, expected, failures] of rows) {
      for (const line of lines) appendFileSync(file, line);
      state.expected.push(...expected);
      expect(checkInterfaceLog(folder, state), why).toEqual(failures);
    }
    expect([...state.waiting]).toEqual(["get_library_path"]);
    expect(log.mock.calls).toEqual([["waiting: the command get_library_path has not landed in the core yet"]]);
    log.mockRestore();
  });
});
