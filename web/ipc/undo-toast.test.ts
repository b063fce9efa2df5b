import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { IpcError } from "./ipc-error";
import { toastStore } from "../ui/toast-store";
import { withUndoToast } from "./undo-toast";

vi.mock("../ipc/bridge.js", () => ({ invoke: () => Promise.resolve(null) }));

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  toastStore.setState({ toasts: [] });
});
afterEach(() => vi.restoreAllMocks());

const options = { message: "Removed 3 tracks", undoLabel: "Undo", revertFailedKey: "lib.query_client.operation_error" };
const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("an action with an undo toast", () => {
  it("gives the action's result and offers an undo for 8000 ms that reverts once", async () => {
    const revert = vi.fn();
    expect(await withUndoToast(() => Promise.resolve(42), revert, options)).toBe(42);
    const shown = toastStore.getState().toasts[0]!;
    expect([shown.message, shown.duration, shown.action?.label]).toEqual(["Removed 3 tracks", 8000, "Undo"]);
    shown.action!.onClick();
    shown.action!.onClick();
    await flush();
    expect(revert).toHaveBeenCalledTimes(1);
    expect(revert).toHaveBeenCalledWith(42);
    expect(toastStore.getState().toasts[0]?.closing).toBe(true);
  });

  it("a failing action reaches the caller and shows nothing", async () => {
    await expect(withUndoToast(() => Promise.reject(new Error("no")), () => {}, options)).rejects.toThrow("no");
    expect(toastStore.getState().toasts).toEqual([]);
  });

  it("a failing revert is presented with its key", async () => {
    await withUndoToast(() => Promise.resolve(1), () => Promise.reject(new IpcError({ code: "UNKNOWN" })), options);
    toastStore.getState().toasts[0]!.action!.onClick();
    await flush();
    const messages = toastStore.getState().toasts.map((entry) => entry.message);
    expect(messages).toContain("Error performing operation");
  });
});
