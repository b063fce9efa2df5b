// Settings a page test starts with: the contract's settings with some keys changed, seeded into
// the page before its scripts run and answered by `get_settings` too.
import type { Page } from "@playwright/test";

import { loadContract } from "../contract";
import type { FakeCoreControl } from "./fixtures";

export type SettingsGroups = Record<string, Record<string, unknown>>;

/** The contract's settings with some keys of some groups changed. */
export function settingsWith(changes: SettingsGroups): SettingsGroups {
  const settings = structuredClone(loadContract().settings) as SettingsGroups;
  for (const [group, keys] of Object.entries(changes)) settings[group] = { ...settings[group], ...keys };
  return settings;
}

/** Seeds the page with these settings and has `get_settings` answer them too. Needs `seed: false`. */
export async function startWith(page: Page, fake: FakeCoreControl, settings: SettingsGroups) {
  const seed = { settings, userCss: null };
  await page.addInitScript({ content: `Object.defineProperty(window, "__ZUNO_BOOTSTRAP__", { value: Object.freeze(${JSON.stringify(seed)}) });` });
  await fake.beforeLoad("reply", "get_settings", settings);
}
