import { describe, expect, it } from "vitest";

import { devicePanelMessages, type DevicePanelInput } from "./device-panel-messages";

const devices = [
  { name: "Built-in Audio", isDefault: true },
  { name: "USB DAC", isDefault: false },
];
const base: DevicePanelInput = { lost: false, isPending: false, isError: false, devices, chosen: null };

describe("the device panel's messages", () => {
  it.each([
    ["the system default, listed", {}, { lostNotice: false, list: "list", chosenNote: null }],
    ["a chosen device that is connected", { chosen: "USB DAC" }, { lostNotice: false, list: "list", chosenNote: null }],
    ["loading, with nothing known yet", { isPending: true, devices: [] }, { lostNotice: false, list: "loading", chosenNote: null }],
    ["a failed list wins over loading", { isPending: true, isError: true, devices: [] }, { lostNotice: false, list: "failed", chosenNote: null }],
    ["no devices", { devices: [] }, { lostNotice: false, list: "empty", chosenNote: null }],
    ["lost, on the default", { lost: true }, { lostNotice: true, list: "list", chosenNote: null }],
    ["a chosen device missing, not lost: playing on the default", { chosen: "Headphones" }, { lostNotice: false, list: "list", chosenNote: "missing" }],
    ["a chosen device missing while lost: waiting for it", { chosen: "Headphones", lost: true }, { lostNotice: true, list: "list", chosenNote: "waiting" }],
    ["missing over an empty list", { chosen: "Headphones", devices: [] }, { lostNotice: false, list: "empty", chosenNote: "missing" }],
    ["no missing note before the list is known", { chosen: "Headphones", isPending: true, devices: [] }, { lostNotice: false, list: "loading", chosenNote: null }],
  ] as const)("%s", (_why, over, expected) => {
    expect(devicePanelMessages({ ...base, ...over })).toEqual(expected);
  });
});
