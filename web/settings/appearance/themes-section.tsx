// The theme list section: every theme with its menu. Nothing shows until the catalogue and the
// active theme are known.
import { ThemeSelector } from "../../theming/theme-selector";
import { useActiveTheme } from "../../theming/theme-queries";
import { SettingsSection } from "../settings-section";

export function ThemesSection() {
  if (!useActiveTheme()) return null;
  return (
    <SettingsSection id="themes" skipOffscreen>
      <ThemeSelector withMenu />
    </SettingsSection>
  );
}
