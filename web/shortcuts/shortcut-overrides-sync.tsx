// Keeps the shortcut registry's overrides equal to `general.shortcutBindings` of the settings.
import { useEffect } from "react";

import { overridesFromSetting, shortcutRegistry } from "./shortcut-registry";
import { useSettingsGroupValue } from "../ipc/settings-query";

export function ShortcutOverridesSync() {
  const bindings = useSettingsGroupValue("general")?.shortcutBindings;
  useEffect(() => {
    shortcutRegistry.getState().setOverrides(overridesFromSetting(bindings));
  }, [bindings]);
  return null;
}
