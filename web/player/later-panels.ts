// The player bar's popover panels, kept out of the page's first script (their buttons stay in it):
// each panel's module is fetched at the first idle moment after the bar is drawn, or at once when
// its popover is opened before then; the popover draws its panel once the module is in.
import { idlePart } from "../ui/idle-part";
import { usePopoverOpen } from "../ui/popover";

export const SleepTimerPanel = idlePart(() => import("./sleep-timer-panel").then((module) => module.SleepTimerPanel), usePopoverOpen);
export const OutputDevicePanel = idlePart(() => import("./output-device-panel").then((module) => module.OutputDevicePanel), usePopoverOpen);
