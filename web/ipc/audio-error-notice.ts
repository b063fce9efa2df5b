// The notice for a playback error reported by the core: one per code within 2000 ms (wall
// clock); an unplayable streak clears every toast and stays 8000 ms. No Report action, no log.
import { translate } from "../i18n/translate";
import { dismissAllToasts, error as errorToast } from "../ui/toast-store";
import { catalogueErrorText } from "./error-text";
import { genericErrorKey } from "./present-error";

export const audioNoticeWindowMs = 2000;
export const streakNoticeMs = 8000;
export const streakCode = "AUDIO_UNPLAYABLE_STREAK";

export interface AudioErrorPayload {
  trackId: number | null;
  code: string;
}

const lastShown = new Map<string, number>();

export function showAudioErrorNotice({ code }: AudioErrorPayload): void {
  const now = Date.now();
  const last = lastShown.get(code);
  if (last !== undefined && now - last < audioNoticeWindowMs) return;
  lastShown.set(code, now);
  const text = catalogueErrorText(code) ?? translate(genericErrorKey);
  if (code === streakCode) {
    dismissAllToasts();
    errorToast(text, { duration: streakNoticeMs });
  } else {
    errorToast(text);
  }
}
