// What the page shows for a failure: the catalogue's text for the core's code where it has one,
// else the caller's fallback text; the severity it is shown with; the code a report may carry.
import { hasText, translate } from "../i18n/translate";
import type { Values } from "../i18n/translate";
import { IpcError, isWellFormedCode } from "./ipc-error";

/** The catalogue text of `errors.<code>`; undefined for a malformed or unlisted code. */
export function catalogueErrorText(code: unknown): string | undefined {
  if (!isWellFormedCode(code)) return undefined;
  const key = `errors.${code}`;
  return hasText(key) ? translate(key) : undefined;
}

export interface ErrorTextOptions {
  /** The fallback key naming what failed, e.g. `constants.error.generic_error_message`. */
  key?: string;
  /** The text when the fallback key is missing too. */
  defaultValue?: string;
  interpolation?: Values;
}

export function errorText(error: unknown, { key, defaultValue = "", interpolation }: ErrorTextOptions = {}): string {
  if (error instanceof IpcError) {
    const text = catalogueErrorText(error.code);
    if (text !== undefined) return text;
  }
  if (key === undefined) return defaultValue;
  const text = translate(key, interpolation);
  // A missing key resolves to its own path.
  return text === key ? defaultValue : text;
}

/** An error the core could not name is shown as "high"; anything that is no IpcError too. */
export function effectiveSeverity(error: unknown): string {
  if (!(error instanceof IpcError)) return "high";
  return error.code === "UNKNOWN" ? "high" : error.severity;
}

/** The code a problem report may carry: well-formed and not "UNKNOWN", else null. */
export function reportableCode(error: unknown): string | null {
  if (!(error instanceof IpcError)) return null;
  return isWellFormedCode(error.code) && error.code !== "UNKNOWN" ? error.code : null;
}
