// The equaliser's bands, presets and curves: the built-in curves, the three custom slots held in
// `eqCustom`, which slot an edit goes to, and the curve written back.
export const equalizerBandsHz = [31, 62, 125, 250, 500, 1000, 2000, 4000, 8000, 16000] as const;
export const bandCount = equalizerBandsHz.length;

export const gainMinDb = -12;
export const gainMaxDb = 12;
export const gainStepDb = 0.5;
export const gainPageStepDb = 3;

export const equalizerPresets = ["flat", "bassBoost", "trebleBoost", "vocal", "loudness", "custom1", "custom2", "custom3"] as const;
export type EqualizerPreset = (typeof equalizerPresets)[number];

export const customSlots = ["custom1", "custom2", "custom3"] as const;
export type CustomSlot = (typeof customSlots)[number];

type BuiltInPreset = Exclude<EqualizerPreset, CustomSlot>;

const builtInCurves: Record<BuiltInPreset, readonly number[]> = {
  flat: [0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
  bassBoost: [6, 5, 4, 2, 0, 0, 0, 0, 0, 0],
  trebleBoost: [0, 0, 0, 0, 0, 0, 2, 4, 5, 6],
  vocal: [-2, -2, -1, 1, 3, 3, 3, 1, 0, -1],
  loudness: [5, 4, 2, 0, -1, -1, 0, 2, 4, 5],
};

export function isEqualizerPreset(value: unknown): value is EqualizerPreset {
  return typeof value === "string" && (equalizerPresets as readonly string[]).includes(value);
}

export function isCustomSlot(preset: EqualizerPreset): preset is CustomSlot {
  return (customSlots as readonly string[]).includes(preset);
}

/** One slot's curve from `eqCustom`: always ten values, a missing or unreadable one counts as 0. */
export function slotCurve(custom: readonly (readonly number[])[] | undefined, slot: CustomSlot): number[] {
  const stored = custom?.[customSlots.indexOf(slot)] ?? [];
  return Array.from({ length: bandCount }, (_, band) => {
    const value = stored[band];
    return typeof value === "number" && Number.isFinite(value) ? value : 0;
  });
}

/** The curve a preset plays: a slot's from `eqCustom`, a built-in one from the table. */
export function presetCurve(preset: EqualizerPreset, custom: readonly (readonly number[])[] | undefined): number[] {
  return isCustomSlot(preset) ? slotCurve(custom, preset) : [...builtInCurves[preset]];
}

export const isFreeSlot = (custom: readonly (readonly number[])[] | undefined, slot: CustomSlot) => slotCurve(custom, slot).every((value) => value === 0);

/** Where an edit of the shown preset goes: that slot when it is one, else the first free slot. */
export function targetSlot(shown: EqualizerPreset, custom: readonly (readonly number[])[] | undefined): CustomSlot | null {
  if (isCustomSlot(shown)) return shown;
  return customSlots.find((slot) => isFreeSlot(custom, slot)) ?? null;
}

export function withBand(curve: readonly number[], band: number, value: number): number[] {
  return curve.map((old, index) => (index === band ? value : old));
}

export const isWholeCurve = (curve: readonly number[]) => curve.length === bandCount && curve.every((value) => Number.isFinite(value));

export const sameCurve = (a: readonly number[], b: readonly number[]) => a.length === b.length && a.every((value, index) => value === b[index]);

/** `eqCustom` with one slot's curve replaced; the other two as stored (filled to ten values). */
export function replaceSlot(custom: readonly (readonly number[])[] | undefined, slot: CustomSlot, curve: readonly number[]): number[][] {
  return customSlots.map((each) => (each === slot ? [...curve] : slotCurve(custom, each)));
}

export interface SlotCurve {
  slot: CustomSlot;
  curve: number[];
}

/**
 * Band `band` of the shown preset moved to `db`: the slot the edit goes to and its new curve
 * (`base`, the curve being edited, or else the shown preset's), or null when no slot can take it.
 */
export function editBand(shown: EqualizerPreset, custom: readonly (readonly number[])[] | undefined, base: readonly number[] | undefined, band: number, db: number): SlotCurve | null {
  const slot = targetSlot(shown, custom);
  if (slot === null) return null;
  return { slot, curve: withBand(base ?? presetCurve(shown, custom), band, db) };
}

/** What saving a slot's curve writes: the slot as preset, its curve, the equaliser on; null for a curve without ten values. */
export function curveSave(custom: readonly (readonly number[])[] | undefined, { slot, curve }: SlotCurve): { eqPreset: CustomSlot; eqCustom: number[][]; eqEnabled: true } | null {
  if (!isWholeCurve(curve)) return null;
  return { eqPreset: slot, eqCustom: replaceSlot(custom, slot, curve), eqEnabled: true };
}
