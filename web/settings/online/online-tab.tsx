// The Online tab: internet access, the features it allows, background lookups and the cache.
import { OnlineAccessSection } from "./online-access-section";
import { OnlineBackgroundSection } from "./online-background-section";
import { OnlineCacheSection } from "./online-cache-section";
import { OnlineFeaturesSection } from "./online-features-section";

export function OnlineTab() {
  return (
    <>
      <OnlineAccessSection />
      <OnlineFeaturesSection />
      <OnlineBackgroundSection />
      <OnlineCacheSection />
    </>
  );
}
