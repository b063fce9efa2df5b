// The page's own warnings and errors: written to the console, then forwarded to the core's log
// as one line of at most 4000 characters. A failed forward is dropped without a trace.
import { commandBindings } from "./generated/command-bindings";
import { IpcError } from "./ipc-error";

export const forwardLimit = 4000;

function renderValue(value: unknown): string {
  if (value instanceof IpcError) return `IpcError ${value.code} (${value.severity}): ${value.message}`;
  if (value instanceof Error) return `${value.name}: ${value.message}${value.stack ? `\n${value.stack}` : ""}`;
  if (typeof value === "string") return value;
  try {
    const json = JSON.stringify(value);
    if (json !== undefined) return json;
  } catch {
    // Circular or otherwise not JSON: the plain string form below.
  }
  return String(value);
}

/** The forwarded text of a log call's values. */
export function renderLogMessage(values: readonly unknown[]): string {
  return values.map(renderValue).join(" ").slice(0, forwardLimit);
}

function forward(level: "warn" | "error", values: unknown[]): void {
  try {
    commandBindings.logUiMessage(level, renderLogMessage(values)).catch(() => {});
  } catch {
    // No bridge, or a value that cannot be rendered: nothing more to do.
  }
}

export const uiLog = {
  warn(...values: unknown[]): void {
    console.warn(...values);
    forward("warn", values);
  },
  error(...values: unknown[]): void {
    console.error(...values);
    forward("error", values);
  },
};
