// The equaliser's edit of a curve: which preset and curve are shown, a band moved (the edit goes
// to the shown custom slot or the first free one, shown locally while dragging and saved at the
// throttle's pace), a preset chosen. The group is read from the cache at the moment of each
// change, so quick moves build on one another and not on what was last drawn.
import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useEffect, useRef, useState } from "react";

import { translate } from "../../i18n/translate";
import { queryKeys } from "../../ipc/query-keys";
import type { AudioSettings, Settings } from "../../ipc/generated/wire-types";
import { error as errorToast } from "../../ui/toast-store";
import { curveSave, editBand, isEqualizerPreset, presetCurve, sameCurve, type EqualizerPreset, type SlotCurve } from "./equalizer-curves";
import { equalizerSaveIntervalMs, SaveThrottle } from "./save-throttle";

export const equalizerPrefix = "components.equalizer_settings";

export interface EqualizerEdit {
  preset: EqualizerPreset;
  curve: number[];
  /** A band moved while dragging. */
  move: (band: number, db: number) => void;
  /** A band let go (or stepped by a key): saved at once. */
  commit: (band: number, db: number) => void;
  /** A preset chosen, or the reset to flat: only `eqPreset` is saved. */
  choose: (preset: EqualizerPreset) => void;
}

type Audio = Partial<AudioSettings> | undefined;

const presetOf = (audio: Audio): EqualizerPreset => (isEqualizerPreset(audio?.eqPreset) ? audio.eqPreset : "flat");

const sameSlotCurve = (a: SlotCurve, b: SlotCurve) => a.slot === b.slot && sameCurve(a.curve, b.curve);

export function useEqualizerEdit(shownAudio: Audio, save: (change: Partial<AudioSettings>) => boolean): EqualizerEdit {
  const client = useQueryClient();
  const cachedAudio = useCallback((): Audio => client.getQueryData<Settings>(queryKeys.settings())?.audio, [client]);
  const [edit, setEdit] = useState<SlotCurve | null>(null);
  const editNow = useRef<SlotCurve | null>(null);
  const latestSave = useRef(save);
  useEffect(() => {
    latestSave.current = save;
  });
  // Made on first use, by an event: it keeps the last save and its time across renders.
  const throttleHeld = useRef<SaveThrottle<SlotCurve> | null>(null);
  const throttle = useCallback(
    () =>
      (throttleHeld.current ??= new SaveThrottle<SlotCurve>({
        intervalMs: equalizerSaveIntervalMs,
        same: sameSlotCurve,
        send: (edit) => {
          const change = curveSave(client.getQueryData<Settings>(queryKeys.settings())?.audio?.eqCustom, edit);
          if (change !== null) latestSave.current({ ...change, eqCustom: change.eqCustom as AudioSettings["eqCustom"] });
        },
      })),
    [client],
  );
  // A save still waiting when the tab goes away is sent, not dropped.
  useEffect(() => () => throttleHeld.current?.flush(), []);

  const show = useCallback((next: SlotCurve | null) => {
    editNow.current = next;
    setEdit(next);
  }, []);

  // Told once per gesture: a drag over a refused preset would otherwise toast every movement.
  const refused = useRef(false);
  const edited = useCallback(
    (band: number, db: number): SlotCurve | null => {
      const audio = cachedAudio();
      if (audio === undefined) return null;
      const current = editNow.current;
      const next = editBand(current?.slot ?? presetOf(audio), audio.eqCustom, current?.curve, band, db);
      if (next === null) {
        if (!refused.current) errorToast(translate(`${equalizerPrefix}.no_free_slot`));
        refused.current = true;
      }
      return next;
    },
    [cachedAudio],
  );

  // Stable across renders, so a band that did not move is not drawn again.
  const move = useCallback(
    (band: number, db: number) => {
      const next = edited(band, db);
      if (next === null) return;
      show(next);
      throttle().move(next);
    },
    [edited, show, throttle],
  );

  const commit = useCallback(
    (band: number, db: number) => {
      const next = edited(band, db);
      refused.current = false;
      if (next === null) return;
      throttle().commit(next);
      show(null);
    },
    [edited, show, throttle],
  );

  const choose = useCallback(
    (preset: EqualizerPreset) => {
      throttle().forget();
      show(null);
      latestSave.current({ eqPreset: preset });
    },
    [show, throttle],
  );

  const preset = edit?.slot ?? presetOf(shownAudio);
  return { preset, curve: edit?.curve ?? presetCurve(preset, shownAudio?.eqCustom), move, commit, choose };
}
