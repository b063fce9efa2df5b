// The settings screen's sections and the anchors inside each, and the rule that cleans its
// `section` and `setting` parameters.
import { enumParam } from "../ui/search-rules";

export const settingsSections = [
  "general",
  "library",
  "playback",
  "audio",
  "lyrics",
  "online",
  "appearance",
  "customization",
  "shortcuts",
  "about",
] as const;

export type SettingsSection = (typeof settingsSections)[number];

export const settingsAnchors: Readonly<Record<SettingsSection, readonly string[]>> = {
  general: ["language", "ratings", "notifications", "graphics", "window", "compact", "setup"],
  library: ["music_folder", "labels", "ledger", "backup"],
  playback: ["shuffle", "transitions", "startup", "radio", "sleep_timer", "history"],
  audio: ["output_device", "replay_gain", "equalizer"],
  lyrics: ["lyrics"],
  online: ["online_access", "online_features", "online_background", "online_cache"],
  appearance: ["layout", "themes", "theme_builder", "visualizers", "visualizer_places", "visualizer_power", "fonts", "vinyl", "background"],
  customization: ["user_css"],
  shortcuts: ["shortcuts_editor", "global_shortcuts"],
  about: ["about_app", "about_contact", "about_updates", "licenses"],
};

function anchorSection(setting: unknown): SettingsSection | undefined {
  if (typeof setting !== "string") return undefined;
  return settingsSections.find((section) => settingsAnchors[section].includes(setting));
}

export interface SettingsSearch {
  section?: SettingsSection;
  setting?: string;
}

/** The named section (else the anchor's), and the anchor only when it lies in that section. */
export function validateSettingsSearch(search: Record<string, unknown>): SettingsSearch {
  const anchorIn = anchorSection(search.setting);
  const named = enumParam(search.section, settingsSections, "" as SettingsSection);
  const section = named || anchorIn;
  if (!section) return {};
  return anchorIn === section ? { section, setting: search.setting as string } : { section };
}
