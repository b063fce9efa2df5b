import type { Settings, UserCssSnapshot } from "./generated/wire-types";
// The two seeds of the bootstrap object, each handed out once per page load and only when valid:
// the nine settings groups (each a non-null object), and the user stylesheet snapshot. Beside
// them, read as often as asked, the font families the core found missing on this system.

export const settingsGroups = ["general", "playback", "audio", "library", "appearance", "layout", "lyrics", "online", "advanced"] as const;


const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null;

export function validSettingsSeed(value: unknown): Settings | undefined {
  if (!isObject(value)) return undefined;
  return settingsGroups.every((group) => isObject(value[group]) && !Array.isArray(value[group])) ? (value as unknown as Settings) : undefined;
}

export function validUserCssSeed(value: unknown): UserCssSnapshot | undefined {
  if (!isObject(value)) return undefined;
  const textOrNull = (field: unknown) => field === null || typeof field === "string";
  const valid = typeof value.enabled === "boolean" && typeof value.safeMode === "boolean" && textOrNull(value.global) && textOrNull(value.theme);
  return valid ? (value as unknown as UserCssSnapshot) : undefined;
}

/** The names of a list of strings, each as given; nothing from anything else. */
export function validMissingFonts(value: unknown): ReadonlySet<string> {
  return new Set(Array.isArray(value) ? value.filter((name): name is string => typeof name === "string") : []);
}

function bootstrapMember(source: unknown, name: string): unknown {
  return isObject(source) ? source[name] : undefined;
}

/** A seed that can be taken once: the first call gives the valid value (or nothing), later ones nothing. */
export function takeOnce<T>(read: () => T | undefined): () => T | undefined {
  let taken = false;
  return () => {
    if (taken) return undefined;
    taken = true;
    return read();
  };
}

const bootstrap = (): unknown => (typeof window === "undefined" ? undefined : (window as { __ZUNO_BOOTSTRAP__?: unknown }).__ZUNO_BOOTSTRAP__);

export const takeSettingsSeed = takeOnce(() => validSettingsSeed(bootstrapMember(bootstrap(), "settings")));
export const takeUserCssSeed = takeOnce(() => validUserCssSeed(bootstrapMember(bootstrap(), "userCss")));

/** The families of the page's font stacks that no installed font answers to (none without a core). */
export const missingFonts: ReadonlySet<string> = validMissingFonts(bootstrapMember(bootstrap(), "missingFonts"));
