// The playback side the settings tabs drive: the shuffle mode of the queue, and the core's rules
// for the `playback`, `audio`, `appearance` and `layout` settings groups, refused as the core refuses them (the key named
// in the message, nothing of the group kept).
import { commandError } from "./command-error";
import type { CommandHandlers } from "./handlers";
import type { SettingsGroup } from "../../ipc/generated/wire-types";

type KeyRule = (value: unknown) => boolean;

const isBoolean: KeyRule = (value) => typeof value === "boolean";
const oneOf =
  (...allowed: string[]): KeyRule =>
  (value) =>
    typeof value === "string" && allowed.includes(value);
const wholeIn =
  (min: number, max: number): KeyRule =>
  (value) =>
    typeof value === "number" && Number.isInteger(value) && value >= min && value <= max;
const gain: KeyRule = (value) => typeof value === "number" && Number.isFinite(value) && value >= -12 && value <= 12;
const curves: KeyRule = (value) => Array.isArray(value) && value.length === 3 && value.every((curve) => Array.isArray(curve) && curve.length === 10 && curve.every(gain));
const device: KeyRule = (value) => value === null || (typeof value === "string" && new TextEncoder().encode(value).length <= 256);

const idList: KeyRule = (value) => Array.isArray(value) && value.length <= 32 && value.every((id) => typeof id === "string" && /^[a-z0-9_-]{1,32}$/.test(id));
const font = oneOf("theme", "system", "inter", "outfit", "jetbrains_mono");

const rules: Partial<Record<SettingsGroup, Record<string, [KeyRule, string]>>> = {
  playback: {
    fadeEnabled: [isBoolean, "must be true or false"],
    fadeDurationMs: [wholeIn(500, 12_000), "must be 500 to 12000"],
    crossfadeSameAlbum: [isBoolean, "must be true or false"],
    gaplessEnabled: [isBoolean, "must be true or false"],
    fadeOnPauseMs: [wholeIn(0, 1000), "must be 0 to 1000"],
    resumeOnStart: [oneOf("off", "restore_paused", "autoplay"), "must be off, restore_paused or autoplay"],
    privateSession: [isBoolean, "must be true or false"],
    sleepFadeMs: [wholeIn(0, 120_000), "must be 0 to 120000"],
    autoplayWhenQueueEnds: [isBoolean, "must be true or false"],
  },
  audio: {
    resamplerQuality: [oneOf("fast", "balanced", "high"), "must be fast, balanced or high"],
    replayGainMode: [oneOf("off", "track", "album", "auto"), "must be off, track, album or auto"],
    preampDb: [gain, "must be -12 to 12"],
    fallbackGainDb: [gain, "must be -12 to 12"],
    eqEnabled: [isBoolean, "must be true or false"],
    eqPreset: [oneOf("flat", "bassBoost", "trebleBoost", "vocal", "loudness", "custom1", "custom2", "custom3"), "must be a preset id"],
    eqCustom: [curves, "must be three lists of 10 values from -12 to 12"],
    outputDevice: [device, "must be a device name of at most 256 bytes, or null"],
    bufferMs: [oneOf("auto", "20", "50", "100", "200"), "must be auto, 20, 50, 100 or 200"],
    onDeviceLost: [oneOf("pause", "follow_default"), "must be pause or follow_default"],
  },
  appearance: {
    visualizerFps: [oneOf("display", "sixty", "thirty"), "must be display, sixty or thirty"],
    visualizerPowerSaver: [isBoolean, "must be true or false"],
    fontUi: [font, "must be a font choice"],
    fontDisplay: [font, "must be a font choice"],
    fontMono: [font, "must be a font choice"],
  },
  layout: {
    sidebarWidth: [wholeIn(180, 360), "must be between 180 and 360"],
    rightPanelWidth: [wholeIn(260, 560), "must be between 260 and 560"],
    rightPanelOpen: [isBoolean, "must be true or false"],
    sidebarCollapsed: [isBoolean, "must be true or false"],
    rightPanelTab: [oneOf("queue", "lyrics", "info"), "must be queue, lyrics or info"],
    playerBar: [oneOf("classic", "centered", "minimal"), "must be classic, centered or minimal"],
    startPage: [oneOf("home", "tracks", "albums", "artists", "playlists", "liked"), "must be a start page"],
    sidebarOrder: [idList, "must be at most 32 ids of a-z, 0-9, - and _ (up to 32 characters)"],
    sidebarHidden: [idList, "must be at most 32 ids of a-z, 0-9, - and _ (up to 32 characters)"],
    homeOrder: [idList, "must be at most 32 ids of a-z, 0-9, - and _ (up to 32 characters)"],
    homeHidden: [idList, "must be at most 32 ids of a-z, 0-9, - and _ (up to 32 characters)"],
  },
};

/** Throws the core's refusal when a group with rules breaks one; other groups pass. */
export function checkSettingsGroup(group: SettingsGroup, value: unknown): void {
  const groupRules = rules[group];
  if (groupRules === undefined) return;
  if (typeof value !== "object" || value === null) throw commandError("SETTINGS_INVALID_VALUE", `${group}: must be an object`);
  for (const [key, [rule, message]] of Object.entries(groupRules)) {
    const keyValue = (value as Record<string, unknown>)[key];
    // A missing key takes its default.
    if (keyValue !== undefined && !rule(keyValue)) throw commandError("SETTINGS_INVALID_VALUE", `${group}.${key}: ${message}`);
  }
}

export const playbackAudioHandlers: CommandHandlers = {
  // The picture dialog answers cancelled unless a test scripts an id or a refusal.
  select_custom_background: () => null,
  set_shuffle_mode: (s, { mode }) => {
    s.queueState = { ...s.queueState, shuffleMode: mode, revision: s.queueState.revision + 1 };
    s.outbox.push({ event: "queue:changed", payload: s.queueState });
    return null;
  },
};
