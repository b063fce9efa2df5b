// Keeps the shortcut registry's overrides equal to `general.shortcutBindings` of the settings.
import { useEffect } from "react";

import { overridesFromSetting, shortcutRegistry } from "../shortcuts/shortcut-registry";
import { useSettings } from "./settings-query";

export function ShortcutOverridesSync() {
  const bindings = useSettings().data?.general?.shortcutBindings;
  useEffect(() => {
    shortcutRegistry.getState().setOverrides(overridesFromSetting(bindings));
  }, [bindings]);
  return null;
}
