import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { dismissAllToasts, dismissToast, error, toast, toastStore } from "./toast-store";

beforeEach(() => {
  vi.useFakeTimers();
  toastStore.setState({ toasts: [] });
});
afterEach(() => {
  vi.useRealTimers();
});

const ids = () => toastStore.getState().toasts.map((entry) => entry.id);
const closing = () => toastStore.getState().toasts.filter((entry) => entry.closing).map((entry) => entry.id);

describe("toasts", () => {
  it("fills the defaults and closes itself after its duration, leaving 220 ms later", () => {
    const id = toast("Saved");
    expect(toastStore.getState().toasts[0]).toMatchObject({ id, message: "Saved", variant: "default", duration: 4000, closing: false });
    vi.advanceTimersByTime(4000);
    expect(closing()).toEqual([id]);
    vi.advanceTimersByTime(219);
    expect(ids()).toEqual([id]);
    vi.advanceTimersByTime(1);
    expect(ids()).toEqual([]);
  });

  it("a duration of 0 stays until dismissed", () => {
    const id = error({ message: "Failed", duration: 0 });
    vi.advanceTimersByTime(60_000);
    expect(ids()).toEqual([id]);
    expect(toastStore.getState().toasts[0]?.variant).toBe("error");
    dismissToast(id);
    vi.advanceTimersByTime(220);
    expect(ids()).toEqual([]);
  });

  it("a second close of a closing toast does not restart its exit", () => {
    const id = toast("One", { duration: 0 });
    dismissToast(id);
    vi.advanceTimersByTime(200);
    dismissToast(id);
    vi.advanceTimersByTime(20);
    expect(ids()).toEqual([]);
  });

  it("dismissing all closes every toast", () => {
    toast("One", { duration: 0 });
    toast("Two", { duration: 0 });
    dismissAllToasts();
    expect(closing()).toHaveLength(2);
    vi.advanceTimersByTime(220);
    expect(ids()).toEqual([]);
  });
});
