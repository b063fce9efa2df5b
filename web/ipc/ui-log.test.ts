import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { IpcError } from "./ipc-error";
import { renderLogMessage, uiLog } from "./ui-log";

const invoke = vi.fn((command: string, args: Record<string, unknown>) => {
  void command;
  void args;
  return Promise.resolve(null) as Promise<unknown>;
});
vi.mock("./bridge.js", () => ({ invoke: (command: string, args: Record<string, unknown>) => invoke(command, args) }));

beforeEach(() => {
  invoke.mockClear();
  vi.spyOn(console, "error").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe("what a log call forwards", () => {
  const circular: Record<string, unknown> = { name: "loop" };
  circular.self = circular;
  const withStack = new TypeError("bad value");
  withStack.stack = "TypeError: bad value\n    at here";
  const noStack = new RangeError("out");
  noStack.stack = undefined;
  it.each<[string, unknown[], string]>([
    ["values joined by one blank", ["a", 3], "a 3"],
    ["an IpcError by code, severity and message", [new IpcError({ code: "QUEUE_FULL", severity: "warning", message: "full" })], "IpcError QUEUE_FULL (warning): full"],
    ["an error with its stack on the next line", [withStack], "TypeError: bad value\nTypeError: bad value\n    at here"],
    ["an error without a stack", [noStack], "RangeError: out"],
    ["a circular object in its plain string form", [circular], "[object Object]"],
    ["undefined, which JSON gives nothing for", [undefined], "undefined"],
    ["plain data as JSON", [{ id: 1 }, null], '{"id":1} null'],
  ])("%s", (_why, values, text) => {
    expect(renderLogMessage(values)).toBe(text);
  });

  it("cuts the text to 4000 characters and forwards it with its level", () => {
    uiLog.warn("x".repeat(5000));
    expect(invoke).toHaveBeenCalledTimes(1);
    const [command, args] = invoke.mock.calls[0]!;
    expect(command).toBe("log_ui_message");
    expect(args.level).toBe("warn");
    expect((args.message as string).length).toBe(4000);
  });

  it("a failing forward gives no second line", async () => {
    invoke.mockImplementationOnce(() => Promise.reject(new IpcError({ code: "IPC_RATE_LIMITED" })));
    uiLog.error("first");
    await Promise.resolve();
    await Promise.resolve();
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(console.error).toHaveBeenCalledTimes(1);
  });

  it("an exception on the way is swallowed", () => {
    invoke.mockImplementationOnce(() => {
      throw new Error("no bridge");
    });
    expect(() => uiLog.error("x")).not.toThrow();
  });
});
