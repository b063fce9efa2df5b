// The output device select's options. "System default" has its own value, and every device's
// value is its name behind a prefix that value never has, so a device may be called anything
// (even "__default") and still be stored by its name.
import type { SelectOption } from "../../ui/select";

export const systemDefaultValue = "__default";
const devicePrefix = "device:";

export interface DeviceTexts {
  systemDefault: string;
  isDefault: (device: string) => string;
  missing: (device: string) => string;
}

export interface ListedDevice {
  name: string;
  isDefault: boolean;
}

export const deviceValue = (name: string) => `${devicePrefix}${name}`;

/** The select's value for the stored device (null: the system default). */
export const selectedDeviceValue = (stored: string | null | undefined) => (stored === null || stored === undefined ? systemDefaultValue : deviceValue(stored));

/** What a chosen value stores: null for the system default, else the device's name. */
export function storedDevice(value: string): string | null | undefined {
  if (value === systemDefaultValue) return null;
  return value.startsWith(devicePrefix) ? value.slice(devicePrefix.length) : undefined;
}

/** "System default", the listed devices, then the stored one when it is not listed. */
export function deviceOptions(devices: readonly ListedDevice[], stored: string | null | undefined, texts: DeviceTexts): SelectOption[] {
  const options: SelectOption[] = [{ value: systemDefaultValue, label: texts.systemDefault }];
  for (const device of devices) {
    options.push({ value: deviceValue(device.name), label: device.isDefault ? texts.isDefault(device.name) : device.name });
  }
  if (typeof stored === "string" && !devices.some((device) => device.name === stored)) {
    options.push({ value: deviceValue(stored), label: texts.missing(stored) });
  }
  return options;
}
