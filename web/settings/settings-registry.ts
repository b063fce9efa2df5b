// The settings screen's tabs (display order) and its section registry: every section with its tab
// and catalogue prefix, in the fixed order search results follow. Sections that come later stay
// here, so the search finds them and a link to them is checked like any other.
import { settingsSections as settingsTabIds, type SettingsSection as SettingsTabId } from "./settings-anchors";

export { settingsTabIds, type SettingsTabId };

export const defaultSettingsTab: SettingsTabId = "general";

export interface SettingsSectionEntry {
  id: string;
  tab: SettingsTabId;
  /** The catalogue prefix of `section_title` and `section_description`. */
  prefix: string;
}

const entry = (id: string, tab: SettingsTabId, prefix: string): SettingsSectionEntry => Object.freeze({ id, tab, prefix });

export const settingsSections: readonly SettingsSectionEntry[] = Object.freeze([
  entry("language", "general", "components.language_settings"),
  entry("ratings", "general", "components.ratings_settings"),
  entry("notifications", "general", "components.notification_settings"),
  entry("graphics", "general", "components.graphics_settings"),
  entry("window", "general", "components.window_settings"),
  entry("compact", "general", "components.compact_settings"),
  entry("setup", "general", "components.setup_settings"),
  entry("music_folder", "library", "components.library_settings"),
  entry("labels", "library", "components.library_settings.labels"),
  entry("ledger", "library", "components.library_settings.ledger"),
  entry("backup", "library", "components.library_settings.backup"),
  entry("shuffle", "playback", "components.playback_settings"),
  entry("transitions", "playback", "components.playback_transition_settings"),
  entry("startup", "playback", "components.resume_on_start_settings"),
  entry("radio", "playback", "components.library_radio_settings"),
  entry("sleep_timer", "playback", "components.sleep_fade_settings"),
  entry("history", "playback", "components.private_session_settings"),
  entry("output_device", "audio", "components.output_device_settings"),
  entry("replay_gain", "audio", "components.replay_gain_settings"),
  entry("equalizer", "audio", "components.equalizer_settings"),
  entry("lyrics", "lyrics", "components.lyrics_settings"),
  entry("online_access", "online", "components.online_settings.access"),
  entry("online_features", "online", "components.online_settings.features"),
  entry("online_background", "online", "components.online_settings.background"),
  entry("online_cache", "online", "components.online_settings.cache"),
  entry("layout", "appearance", "components.layout_settings"),
  entry("themes", "appearance", "components.theme_selector"),
  entry("theme_builder", "appearance", "components.theme_builder"),
  entry("visualizers", "appearance", "components.now_playing_visualizer_settings"),
  entry("visualizer_places", "appearance", "components.visualizer_places_settings"),
  entry("visualizer_power", "appearance", "components.visualizer_power_settings"),
  entry("fonts", "appearance", "components.font_settings"),
  entry("vinyl", "appearance", "components.vinyl_settings"),
  entry("background", "appearance", "components.background_settings"),
  entry("user_css", "customization", "components.user_css_settings"),
  entry("shortcuts_editor", "shortcuts", "components.shortcuts_settings"),
  entry("global_shortcuts", "shortcuts", "components.shortcuts_settings.global_card"),
  entry("about_app", "about", "components.about_settings.app"),
  entry("about_contact", "about", "components.about_settings.contact"),
  entry("about_updates", "about", "components.about_settings.updates"),
  entry("licenses", "about", "components.about_settings.licenses"),
]);

/** The DOM id of a section's element. */
export const sectionElementId = (id: string) => `setting-${id}`;
