// The Customization tab's sections.
import { UserCssSection } from "./user-css-section";

export function CustomizationTab() {
  return <UserCssSection />;
}
