// The General tab's sections, in display order (the registry keeps its own order for search).
import { CompactSection } from "./compact-section";
import { GraphicsSection } from "./graphics-section";
import { LanguageSection } from "./language-section";
import { NotificationsSection } from "./notifications-section";
import { RatingsSection } from "./ratings-section";
import { SetupSection } from "./setup-section";
import { WindowSection } from "./window-section";

export function GeneralTab() {
  return (
    <>
      <LanguageSection />
      <RatingsSection />
      <NotificationsSection />
      <WindowSection />
      <CompactSection />
      <GraphicsSection />
      <SetupSection />
    </>
  );
}
