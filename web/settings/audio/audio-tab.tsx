// The Audio tab's sections, in display order.
import { EqualizerSection } from "./equalizer-section";
import { OutputDeviceSection } from "./output-device-section";
import { ReplayGainSection } from "./replay-gain-section";

export function AudioTab() {
  return (
    <>
      <OutputDeviceSection />
      <ReplayGainSection />
      <EqualizerSection />
    </>
  );
}
