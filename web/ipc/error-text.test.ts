import { afterEach, describe, expect, it } from "vitest";

import { applyLanguage } from "../i18n/translate";
import { catalogueErrorText, effectiveSeverity, errorText, reportableCode } from "./error-text";
import { IpcError } from "./ipc-error";

const fallback = { key: "constants.error.generic_error_message" };
const generic = "An error occurred. Please try again.";

describe("a failure as the page shows it", () => {
  it.each<[string, unknown, string, string, string | null]>([
    ["a listed code has its own text", { code: "QUEUE_FULL", message: "full", severity: "warning" }, "The queue is full.", "warning", "QUEUE_FULL"],
    ["a lower-case code is never looked up", { code: "queue_full", severity: "warning" }, generic, "warning", null],
    ["UNKNOWN has no text and counts as high", { code: "UNKNOWN", severity: "low" }, generic, "high", null],
    ["a leading digit is malformed", { code: "1QUEUE_FULL", severity: "low" }, generic, "low", null],
    ["65 characters are too many", { code: `Q${"U".repeat(64)}`, severity: "low" }, generic, "low", null],
    ["64 characters are well-formed", { code: `Q${"U".repeat(63)}`, severity: "low" }, generic, "low", `Q${"U".repeat(63)}`],
    ["a well-formed code without a text", { code: "NOT_FOUND", severity: "warning" }, generic, "warning", "NOT_FOUND"],
    ["a string rejection", "Command x not allowed by ACL", generic, "high", null],
    ["null", null, generic, "high", null],
  ])("%s", (_reason, rejection, text, severity, report) => {
    const error = new IpcError(rejection);
    expect([errorText(error, fallback), effectiveSeverity(error), reportableCode(error)]).toEqual([text, severity, report]);
  });

  it("builds the error from each kind of rejection, with the defaults", () => {
    const wire = new IpcError({ code: "TRACK_NOT_FOUND", message: "no track", severity: "high", context: { id: 3 } });
    expect(wire).toBeInstanceOf(Error);
    expect([wire.name, wire.message, wire.code, wire.severity, wire.context]).toEqual([
      "IpcError", "no track", "TRACK_NOT_FOUND", "high", { id: 3 },
    ]);
    const empty = new IpcError({ code: "", severity: null });
    expect([empty.message, empty.code, empty.severity, empty.context]).toEqual([
      "An unexpected error occurred.", "", "low", undefined,
    ]);
    const text = new IpcError("refused");
    expect([text.message, text.code, text.severity]).toEqual(["refused", "UNKNOWN", "low"]);
    const other = new IpcError(42);
    expect([other.message, other.code, other.severity]).toEqual(["An unknown error occurred.", "UNKNOWN", "low"]);
  });

  it("treats anything that is no IpcError as high with the fallback and no code", () => {
    const plain = new Error("boom");
    expect([errorText(plain, fallback), effectiveSeverity(plain), reportableCode(plain)]).toEqual([generic, "high", null]);
  });

  it("uses the default value when the fallback key is missing, and fills in the caller's values", () => {
    const error = new IpcError("x");
    expect(errorText(error, { key: "screens.none.failed", defaultValue: "Failed" })).toBe("Failed");
    expect(errorText(error, { key: "screens.none.failed" })).toBe("");
    expect(errorText(error, { key: "stores.player_store.shuffle_not_found", interpolation: { mode: "x" } })).toBe(
      "No music found for shuffle: x. The history might be empty.",
    );
  });
});

describe("catalogueErrorText", () => {
  afterEach(() => applyLanguage("en"));

  it("gives the text in the current language, and nothing for malformed or unlisted codes", async () => {
    await applyLanguage("pt-BR");
    expect(catalogueErrorText("QUEUE_FULL")).toBe("A fila está cheia.");
    expect([catalogueErrorText("UNKNOWN"), catalogueErrorText("queue_full"), catalogueErrorText(7)]).toEqual([
      undefined, undefined, undefined,
    ]);
  });
});
