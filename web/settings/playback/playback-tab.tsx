// The Playback tab's sections, in display order.
import { HistorySection } from "./history-section";
import { RadioSection } from "./radio-section";
import { ShuffleSection } from "./shuffle-section";
import { SleepTimerSection } from "./sleep-timer-section";
import { StartupSection } from "./startup-section";
import { TransitionsSection } from "./transitions-section";

export function PlaybackTab() {
  return (
    <>
      <ShuffleSection />
      <TransitionsSection />
      <StartupSection />
      <RadioSection />
      <SleepTimerSection />
      <HistorySection />
    </>
  );
}
