import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { dismissAllToasts, toastStore } from "../ui/toast-store";
import { showAudioErrorNotice } from "./audio-error-notice";
import { blockingErrorStore } from "./blocking-error-store";
import { contactDialogStore } from "./contact-dialog-store";
import { IpcError } from "./ipc-error";
import { genericErrorKey, presentError } from "./present-error";

const sent: { command: string; args: Record<string, unknown> }[] = [];
vi.mock("./bridge.js", () => ({
  invoke: (command: string, args: Record<string, unknown>) => {
    sent.push({ command, args });
    return Promise.resolve(null);
  },
}));

beforeEach(() => {
  vi.useFakeTimers({ now: 1_000_000 });
  vi.spyOn(console, "error").mockImplementation(() => {});
  toastStore.setState({ toasts: [] });
  blockingErrorStore.getState().dismiss();
  contactDialogStore.getState().close();
  sent.length = 0;
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const shown = () => toastStore.getState().toasts.filter((entry) => !entry.closing).map((entry) => [entry.variant, entry.message]);

describe("presenting an error", () => {
  it.each<[string, unknown, unknown[][]]>([
    ["a high error with a listed code: its text", { code: "TRACK_NOT_FOUND", severity: "high" }, [["error", "This track couldn't be found."]]],
    ["UNKNOWN counts as high, with the fallback", { code: "UNKNOWN", severity: "low" }, [["error", "An error occurred. Please try again."]]],
    ["warning gives a warning toast", { code: "QUEUE_FULL", severity: "warning" }, [["warning", "The queue is full."]]],
    ["low gives an info toast", { code: "QUEUE_FULL", severity: "low" }, [["info", "The queue is full."]]],
    ["an unknown severity shows nothing", { code: "QUEUE_FULL", severity: "bogus" }, []],
  ])("%s", (_why, rejection, toasts) => {
    presentError(new IpcError(rejection), { key: genericErrorKey });
    expect(shown()).toEqual(toasts);
    expect(sent.map((call) => call.args.level)).toEqual(["error"]);
  });

  it.each<[string, unknown, string | null]>([
    ["Report carries a listed code", { code: "TRACK_NOT_FOUND", severity: "high" }, "TRACK_NOT_FOUND"],
    ["Report carries no UNKNOWN", { code: "UNKNOWN", severity: "low" }, null],
    ["a malformed code never reaches the dialog", { code: "track_not_found", severity: "high" }, null],
  ])("%s", (_why, rejection, code) => {
    presentError(new IpcError(rejection), { key: genericErrorKey });
    const action = toastStore.getState().toasts[0]?.action;
    expect(action?.label).toBe("Report");
    action?.onClick();
    expect(contactDialogStore.getState().target).toEqual({ kind: "problem", errorCode: code });
  });

  it("a critical error fills the blocking store once; a second one changes nothing", () => {
    const first = new IpcError({ code: "DB_OPEN_FAILED", severity: "critical", message: "first" });
    presentError(first, { key: genericErrorKey });
    presentError(new IpcError({ code: "UNKNOWN_X", severity: "critical" }), { key: genericErrorKey });
    expect(blockingErrorStore.getState().current?.error).toBe(first);
    expect(shown()).toEqual([]);
    expect(sent).toHaveLength(2);
  });

  it("gives back the text it showed", () => {
    expect(presentError("plain", { key: "lib.query_client.load_error" })).toBe("Error loading data");
  });
});

describe("the playback error notice", () => {
  const streak = { trackId: null, code: "AUDIO_UNPLAYABLE_STREAK" };
  it("drops the same code within 2000 ms of the last shown one", () => {
    const code = "AUDIO_DECODE_FAILED";
    showAudioErrorNotice({ trackId: 1, code });
    vi.advanceTimersByTime(1500);
    showAudioErrorNotice({ trackId: 2, code });
    expect(shown()).toHaveLength(1);
    vi.advanceTimersByTime(1000);
    showAudioErrorNotice({ trackId: 3, code });
    expect(shown()).toHaveLength(2);
    expect(toastStore.getState().toasts.every((entry) => entry.action === undefined && entry.duration === 4000)).toBe(true);
    expect(sent).toEqual([]);
  });

  it("a streak closes every toast and stays 8000 ms; another code 500 ms later still shows", () => {
    vi.advanceTimersByTime(10_000);
    presentError(new IpcError({ code: "QUEUE_FULL", severity: "warning" }));
    showAudioErrorNotice(streak);
    const texts = () => shown().map(([, message]) => message);
    expect(texts()).toEqual(["Playback stopped because several files in a row couldn't be played."]);
    vi.advanceTimersByTime(500);
    showAudioErrorNotice({ trackId: 4, code: "AUDIO_DEVICE_LOST" });
    expect(texts()).toHaveLength(2);
    vi.advanceTimersByTime(7499);
    expect(texts()[0]).toBe("Playback stopped because several files in a row couldn't be played.");
    vi.advanceTimersByTime(1);
    expect(texts()).toEqual([]);
    dismissAllToasts();
  });
});
