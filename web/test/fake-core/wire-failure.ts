// A handler's way to fail as the core does, with a coded wire error rather than a plain text.
import type { WireError } from "./fake-core";

export class WireFailure extends Error {
  constructor(readonly wire: WireError) {
    super(wire.message);
  }
}

export const notFound = (code: string, message: string) => new WireFailure({ code, message, severity: "warning" });
