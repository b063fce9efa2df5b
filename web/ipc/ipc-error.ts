// The page's error value for a failed command, built from whatever the command rejected with:
// the core's wire error {code, message, severity, context?}, a plain text (a call refused
// before any handler), or anything else.

/** A code the catalogue may hold a text for: an upper-case letter, then up to 63 of A–Z, 0–9, _. */
export const wellFormedCode = /^[A-Z][A-Z0-9_]{0,63}$/;

export function isWellFormedCode(code: unknown): code is string {
  return typeof code === "string" && wellFormedCode.test(code);
}

export class IpcError extends Error {
  override readonly name = "IpcError";
  /** Taken over unchanged; tested only where it is used. */
  readonly code: string;
  readonly severity: string;
  readonly context: unknown;

  constructor(rejection: unknown) {
    let message = "An unknown error occurred.";
    let code: unknown = "UNKNOWN";
    let severity: unknown = "low";
    let context: unknown;
    if (typeof rejection === "string") {
      message = rejection;
    } else if (typeof rejection === "object" && rejection !== null) {
      const wire = rejection as Record<string, unknown>;
      message = (wire.message ?? "An unexpected error occurred.") as string;
      code = wire.code ?? "UNKNOWN";
      severity = wire.severity ?? "low";
      context = wire.context;
    }
    super(message);
    this.code = code as string;
    this.severity = severity as string;
    this.context = context;
  }
}
