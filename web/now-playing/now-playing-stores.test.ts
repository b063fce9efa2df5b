import { describe, expect, it, vi } from "vitest";
import type { StateStorage } from "zustand/middleware";

import { IpcError } from "../ipc/ipc-error";
import { backgroundPictureUrl } from "./background-picture";
import { backgroundStorageKey, createBackgroundStore, defaultBackground, readStoredBackground } from "./background-store";
import { createNowPlayingOverlayStore } from "./now-playing-overlay-store";
import { createNowPlayingSettingsStore, defaultNowPlayingSettings, nowPlayingSettingsStorageKey, readStoredNowPlayingSettings } from "./now-playing-settings-store";

vi.mock("../ipc/present-error", async (original) => ({ ...(await original<object>()), presentError: vi.fn(() => "") }));
const { presentError } = await import("../ipc/present-error");

/** Local storage in a map, with the raw text stored under `key` to start with. */
function memoryStorage(key: string, text?: string) {
  const items = new Map<string, string>(text === undefined ? [] : [[key, text]]);
  const storage: StateStorage = { getItem: (name) => items.get(name) ?? null, setItem: (name, value) => void items.set(name, value), removeItem: (name) => void items.delete(name) };
  return { items, storage };
}

const stored = (state: unknown, version?: number) => JSON.stringify(version === undefined ? { state } : { state, version });

// The real stores read local storage through their modules' readers; the tests put the same
// readers in front of a map.
function withSanitising(storage: StateStorage): StateStorage {
  return { ...storage, getItem: (name) => readStoredNowPlayingSettings(storage.getItem(name) as string | null) };
}
function withBackgroundCheck(storage: StateStorage): StateStorage {
  return { ...storage, getItem: (name) => readStoredBackground(storage.getItem(name) as string | null) };
}

describe("the now-playing settings store", () => {
  // The stores read local storage through the sanitising reader; these tables give it the raw text.
  it.each<[string, string | undefined, Partial<typeof defaultNowPlayingSettings>, boolean]>([
    ["no stored value gives the defaults and writes nothing", undefined, {}, false],
    [
      "version 1 keeps lyrics, drops the unknown disc style, and is written back as version 2",
      stored({ layout: "lyrics", discStyle: "wobble" }, 1),
      { layout: "lyrics" },
      true,
    ],
    ["a state without a version is migrated too", stored({ layout: "vinyl" }), { layout: "vinyl" }, true],
    ["a switch that is no boolean is dropped", stored({ infoVisualizerEnabled: "yes", backgroundVisualizerEnabled: true }, 2), { backgroundVisualizerEnabled: true }, false],
    ["version 2 keeps every valid field", stored({ layout: "visualizer", discStyle: "peeking", infoVisualizerEnabled: false }, 2), { layout: "visualizer", discStyle: "peeking", infoVisualizerEnabled: false }, false],
    ["a layout outside the list is dropped", stored({ layout: "karaoke" }, 2), {}, false],
    ["text that is not JSON gives the defaults", "{not json", {}, false],
    ["a state that is no object gives the defaults", stored([1, 2], 1), {}, true],
  ])("%s", (_name, text, fields, writtenBack) => {
    const { items, storage } = memoryStorage(nowPlayingSettingsStorageKey, text);
    const store = createNowPlayingSettingsStore(withSanitising(storage));
    const expected = { ...defaultNowPlayingSettings, ...fields };
    const { layout, infoVisualizerEnabled, backgroundVisualizerEnabled, discStyle } = store.getState();
    expect({ layout, infoVisualizerEnabled, backgroundVisualizerEnabled, discStyle }).toEqual(expected);
    const after = items.get(nowPlayingSettingsStorageKey);
    if (writtenBack) expect(JSON.parse(after ?? "null")).toEqual({ state: expected, version: 2 });
    else expect(after).toBe(text);
  });

  it("ignores a layout or disc style outside its list, and stores every change", () => {
    const { items, storage } = memoryStorage(nowPlayingSettingsStorageKey);
    const store = createNowPlayingSettingsStore(withSanitising(storage));
    store.getState().setLayout("karaoke" as never);
    store.getState().setDiscStyle("wobble" as never);
    expect(store.getState()).toMatchObject({ layout: "artwork", discStyle: "spinning" });
    store.getState().setLayout("vinyl");
    store.getState().toggleInfoVisualizer();
    expect(JSON.parse(items.get(nowPlayingSettingsStorageKey) ?? "null")).toEqual({
      state: { ...defaultNowPlayingSettings, layout: "vinyl", infoVisualizerEnabled: false },
      version: 2,
    });
  });
});

describe("the background store", () => {
  it.each<[string, string | undefined, Partial<typeof defaultBackground>]>([
    ["no stored value gives the defaults", undefined, {}],
    ["text that is not JSON gives the defaults", "}{", {}],
    ["a state that is no object gives the defaults", stored("custom", 0), {}],
    ["stored fields are laid over the defaults as they are", stored({ type: "none", blur: 0 }, 0), { type: "none", blur: 0 }],
    ["another version counts as nothing stored", stored({ type: "none" }, 3), {}],
  ])("%s", (_name, text, fields) => {
    const { storage } = memoryStorage(backgroundStorageKey, text);
    const { type, customImageId, blur, opacity, saturation } = createBackgroundStore({ storage: withBackgroundCheck(storage) }).getState();
    expect({ type, customImageId, blur, opacity, saturation }).toEqual({ ...defaultBackground, ...fields });
  });

  it.each<[string, () => Promise<string | null>, Partial<typeof defaultBackground>, boolean]>([
    ["a cancelled dialog changes nothing", () => Promise.resolve(null), {}, false],
    ["an id sets the custom picture", () => Promise.resolve("bg-1.jpg"), { type: "custom", customImageId: "bg-1.jpg" }, false],
    ["a failure is shown and changes nothing", () => Promise.reject(new IpcError("Command select_custom_background not found")), {}, true],
  ])("selectCustomBackground: %s", async (_name, answer, fields, shown) => {
    vi.mocked(presentError).mockClear();
    const { storage } = memoryStorage(backgroundStorageKey);
    const store = createBackgroundStore({ storage: withBackgroundCheck(storage), api: { selectCustomBackground: answer } });
    await store.getState().selectCustomBackground();
    const { type, customImageId } = store.getState();
    expect({ type, customImageId }).toEqual({ type: defaultBackground.type, customImageId: defaultBackground.customImageId, ...fields });
    expect(vi.mocked(presentError).mock.calls.length).toBe(shown ? 1 : 0);
  });

  it.each<[string, Parameters<typeof backgroundPictureUrl>[0], string | null, string]>([
    ["cover with a hash asks for the 512 thumbnail", { type: "cover", customImageId: null }, "ab.jpg", "zuno://localhost/cover/ab.jpg?s=512"],
    ["cover without a hash gives no picture", { type: "cover", customImageId: "x" }, "", ""],
    ["custom encodes its id into the background address", { type: "custom", customImageId: "my picture/1.jpg" }, "ab.jpg", "zuno://localhost/background/my%20picture%2F1.jpg"],
    ["custom without an id gives no picture", { type: "custom", customImageId: null }, "ab.jpg", ""],
    ["none gives no picture", { type: "none", customImageId: "x" }, "ab.jpg", ""],
  ])("the picture: %s", (_name, background, hash, url) => {
    expect(backgroundPictureUrl(background, hash)).toBe(url);
  });
});

describe("the overlay store", () => {
  it("toggleFullscreen does nothing while closed; hide and toggle clear fullscreen", () => {
    const store = createNowPlayingOverlayStore();
    store.getState().toggleFullscreen();
    expect(store.getState()).toMatchObject({ open: false, fullscreen: false });
    store.getState().show();
    store.getState().toggleFullscreen();
    expect(store.getState()).toMatchObject({ open: true, fullscreen: true });
    store.getState().hide();
    expect(store.getState()).toMatchObject({ open: false, fullscreen: false });
    store.getState().show();
    store.getState().setFullscreen(true);
    store.getState().toggle();
    expect(store.getState()).toMatchObject({ open: false, fullscreen: false });
  });
});
