// The player's subscriptions and first reads, made once per page (a reload makes them again):
// engine state, queue and playback errors, then the three reads: the queue's once `queueAfter`
// has settled (it may hold a whole library's entries, and its answer is not to hold up others).
import { translate } from "../i18n/translate";
import { showAudioErrorNotice } from "../ipc/audio-error-notice";
import { playerApi } from "../ipc/player-api";
import { playerStore, type PlayerStore } from "../ipc/player-store";
import { genericErrorKey, presentError } from "../ipc/present-error";
import { info } from "../ui/toast-store";
import { markStart } from "./start-marks";

const presentGeneric = (error: unknown) => {
  presentError(error, { key: genericErrorKey });
};

export function startPlayerSession(scope: object = globalThis, store: PlayerStore = playerStore, queueAfter: Promise<void> = Promise.resolve()): void {
  const flag = scope as { __zunoPlayerSubscribed?: boolean };
  if (flag.__zunoPlayerSubscribed) return;
  flag.__zunoPlayerSubscribed = true;

  playerApi.onStateChanged((state) => store.getState().syncState(state));
  playerApi.onQueueChanged((queue) => store.getState().syncQueue(queue));
  playerApi.onAudioError(showAudioErrorNotice);

  const requestedAt = performance.now();
  playerApi.getAudioState().then((state) => {
    if (state && typeof state === "object" && "status" in state) store.getState().syncState(state, requestedAt);
  }, presentGeneric);
  void queueAfter.then(() => {
    markStart("queue-asked");
    return playerApi.getQueueState().then((queue) => {
      markStart("queue-answered");
      if (queue) store.getState().syncQueue(queue);
      markStart("queue-taken");
    }, presentGeneric);
  });
  playerApi.takeRestoreNotice().then(
    (count) => {
      if (count > 0) info(translate("stores.player_store.session_restore_skipped", { count }));
    },
    () => {},
  );
}
