import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { IpcError } from "../ipc/ipc-error";
import { toastStore } from "../ui/toast-store";
import type { PlaylistImportPreviewDto } from "../ipc/generated/wire-types";
import { scriptedImport } from "../test/fake-core/playlists";
import { createImportPreviewStore } from "./import-preview-store";
import { createPlaylistFileActions } from "./playlist-file-actions";

const shown = () => toastStore.getState().toasts.filter((entry) => !entry.closing).map((entry) => entry.message);
const evening = { id: 4, name: "Evening" };
const preview = (token: number): PlaylistImportPreviewDto => ({ ...scriptedImport({ byPath: 1 }).preview, token });

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
  toastStore.setState({ toasts: [] });
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("export", () => {
  it("sends one command for two requests 5 ms apart, and takes a third once the first settled", async () => {
    vi.useFakeTimers();
    const exportFile = vi.fn<(id: number, relative: boolean) => Promise<boolean>>(() => new Promise((resolve) => setTimeout(() => resolve(true), 50)));
    const actions = createPlaylistFileActions({ api: { exportFile, importOpen: vi.fn() }, store: createImportPreviewStore() });
    const first = actions.exportPlaylist(evening, false);
    await vi.advanceTimersByTimeAsync(5);
    const second = actions.exportPlaylist(evening, true);
    await vi.advanceTimersByTimeAsync(100);
    await Promise.all([first, second]);
    expect(exportFile.mock.calls).toEqual([[4, false]]);
    expect(shown()).toEqual(['Saved "Evening" as a playlist file.']);
    const third = actions.exportPlaylist(evening, true);
    await vi.advanceTimersByTimeAsync(100);
    await third;
    expect(exportFile.mock.calls).toEqual([
      [4, false],
      [4, true],
    ]);
  });

  it.each([
    { why: "a cancelled save dialog shows nothing", answer: () => Promise.resolve(false), toasts: [] },
    {
      why: "a failure shows the code's text",
      answer: () => Promise.reject(new IpcError({ code: "PLAYLIST_EXPORT_FAILED", message: "inside the library", severity: "warning" })),
      toasts: ["Couldn't save the playlist file. Try another folder (not your music library)."],
    },
    { why: "a failure without a known code shows the fallback", answer: () => Promise.reject(new Error("gone")), toasts: ["Could not save the playlist file."] },
  ])("$why", async ({ answer, toasts }) => {
    const store = createImportPreviewStore();
    const actions = createPlaylistFileActions({ api: { exportFile: answer, importOpen: vi.fn() }, store });
    await actions.exportPlaylist(evening, false);
    expect(shown()).toEqual(toasts);
    expect(store.getState().exporting).toBe(false);
  });
});

describe("opening an import", () => {
  it("shows the preview, nothing for a cancelled dialog, and flags the open while it runs", async () => {
    const store = createImportPreviewStore();
    let answer: (value: PlaylistImportPreviewDto | null) => void = () => {};
    const importOpen = () => new Promise<PlaylistImportPreviewDto | null>((resolve) => (answer = resolve));
    const actions = createPlaylistFileActions({ api: { importOpen, exportFile: vi.fn() }, store });
    const cancelled = actions.startImport();
    expect(store.getState().opening).toBe(true);
    answer(null);
    await cancelled;
    expect(store.getState()).toMatchObject({ opening: false, preview: null });
    const opened = actions.startImport();
    answer(preview(2));
    await opened;
    expect(store.getState()).toMatchObject({ opening: false, preview: { token: 2 } });
    expect(shown()).toEqual([]);
  });

  it("keeps the newer preview when an older open answers late", async () => {
    const store = createImportPreviewStore();
    const answers: ((value: PlaylistImportPreviewDto | null) => void)[] = [];
    const importOpen = () => new Promise<PlaylistImportPreviewDto | null>((resolve) => answers.push(resolve));
    const actions = createPlaylistFileActions({ api: { importOpen, exportFile: vi.fn() }, store });
    const older = actions.startImport();
    const newer = actions.startImport();
    answers[1]!(preview(6));
    await newer;
    answers[0]!(preview(5));
    await older;
    expect(store.getState().preview?.token).toBe(6);
    expect(store.getState().opening).toBe(false);
  });

  it.each([
    { code: "PLAYLIST_FILE_INVALID", text: "This file is not a playlist Zuno can read. It may be empty, damaged, in an unsupported text encoding, or too large." },
    { code: "SOMETHING_ELSE", text: "Could not read that playlist file." },
  ])("reports $code", async ({ code, text }) => {
    const store = createImportPreviewStore();
    const importOpen = () => Promise.reject(new IpcError({ code, message: "bad", severity: "warning" }));
    await createPlaylistFileActions({ api: { importOpen, exportFile: vi.fn() }, store }).startImport();
    expect(shown()).toEqual([text]);
    expect(store.getState()).toMatchObject({ opening: false, preview: null });
  });
});
