import { describe, expect, it } from "vitest";

import { deviceOptions, selectedDeviceValue, storedDevice, systemDefaultValue } from "./device-options";

const texts = {
  systemDefault: "System default",
  isDefault: (device: string) => `${device} (system default)`,
  missing: (device: string) => `${device} (not connected)`,
};

const speakers = { name: "Speakers", isDefault: true };
const headphones = { name: "USB Headphones", isDefault: false };

describe("the output device options", () => {
  it.each<[string, { name: string; isDefault: boolean }[], string | null, string[]]>([
    ["the system default, then the listed devices", [speakers, headphones], null, ["System default", "Speakers (system default)", "USB Headphones"]],
    ["a stored device that is unplugged stays listed", [speakers], "USB Headphones", ["System default", "Speakers (system default)", "USB Headphones (not connected)"]],
    ["a failed list keeps the default and the stored device", [], "USB Headphones", ["System default", "USB Headphones (not connected)"]],
    ["a device named __default is a device of its own", [speakers, { name: "__default", isDefault: false }], "__default", ["System default", "Speakers (system default)", "__default"]],
  ])("%s", (_why, devices, stored, labels) => {
    const options = deviceOptions(devices, stored, texts);
    expect(options.map((option) => option.label)).toEqual(labels);
    expect(new Set(options.map((option) => option.value)).size).toBe(options.length);
    // The stored choice is always one of the options.
    expect(options.map((option) => option.value)).toContain(selectedDeviceValue(stored));
  });

  it("stores null for the system default and a device's own name for each device, __default included", () => {
    const options = deviceOptions([speakers, { name: "__default", isDefault: false }], null, texts);
    expect(options.map((option) => storedDevice(option.value))).toEqual([null, "Speakers", "__default"]);
    expect(selectedDeviceValue(null)).toBe(systemDefaultValue);
    expect(selectedDeviceValue("__default")).not.toBe(systemDefaultValue);
    expect(storedDevice("something else")).toBeUndefined();
  });
});
