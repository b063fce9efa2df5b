// The core's 13 events as the page listens to them: one descriptor per event, and
// `subscribeEvent`, which hands the handler the payload alone and gives back its unsubscribe at
// once, even before the bridge has confirmed the subscription.
import { listen } from "./bridge.js";
import type { AudioDeviceDto, AudioPlaybackError, AudioTrackStarted, CollectionsChanged, EngineStateDTO, LibraryScanComplete, LibraryScanProgress, QueueState, SettingsChanged, TimersState } from "./generated/wire-types";

/** An event by its wire name; the type parameter is its payload. */
export interface AppEvent<Payload> {
  readonly name: string;
  /** Never set: carries the payload type only. */
  readonly payload?: Payload;
}

const event = <Payload>(name: string): AppEvent<Payload> => Object.freeze({ name });

export const appEvents = Object.freeze({
  appearanceChanged: event<null>("appearance:changed"),
  audioDevicesChanged: event<AudioDeviceDto[]>("audio:devices-changed"),
  audioError: event<AudioPlaybackError>("audio:error"),
  audioStateChanged: event<EngineStateDTO>("audio:state-changed"),
  audioTrackStarted: event<AudioTrackStarted>("audio:track-started"),
  collectionsChanged: event<CollectionsChanged>("collections:changed"),
  libraryChanged: event<null>("library:changed"),
  libraryScanComplete: event<LibraryScanComplete>("library:scan-complete"),
  libraryScanProgress: event<LibraryScanProgress>("library:scan-progress"),
  queueChanged: event<QueueState>("queue:changed"),
  settingsChanged: event<SettingsChanged>("settings:changed"),
  timersChanged: event<TimersState>("timers:changed"),
  // The updater's whole status; its record is typed with the update screens.
  updateChanged: event<unknown>("update:changed"),
});

export type Unsubscribe = () => void;

/**
 * Listens to `descriptor` until the returned function is called. An unsubscribe made before the
 * bridge confirms takes effect when it does; a failed subscription rejects unhandled, for the
 * page's global listener to present.
 */
export function subscribeEvent<Payload>(descriptor: AppEvent<Payload>, handler: (payload: Payload) => void): Unsubscribe {
  let cancelled = false;
  let stop: Unsubscribe | undefined;
  const deliver = (message: { payload: unknown }) => {
    if (!cancelled) handler(message.payload as Payload);
  };
  void listen(descriptor.name, deliver).then((unlisten) => {
    if (cancelled) unlisten();
    else stop = unlisten;
  });
  return () => {
    if (cancelled) return;
    cancelled = true;
    stop?.();
    stop = undefined;
  };
}
