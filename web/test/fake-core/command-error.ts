// A failure a handler answers with: the core's wire error, which reaches the page as it is
// (anything else a handler throws reaches it as a plain text).
import type { Severity } from "../../ipc/generated/wire-types";
import type { WireError } from "./fake-core";

export class FakeCommandError extends Error {
  constructor(readonly wire: WireError) {
    super(wire.message);
  }
}

export function commandError(code: string, message: string, severity: Severity = "warning"): FakeCommandError {
  return new FakeCommandError({ code, message, severity });
}
