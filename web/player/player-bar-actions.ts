// The keys the player bar offers while it is shown: L likes or unlikes the shown track and
// Ctrl+0…5 rate it, announced. Both wait for the shown row to be the playing track's own.
import type { TrackMutations } from "../library/track-mutations";
import type { ShortcutAction } from "../shortcuts/shortcut-registry";
import type { TrackRowDto } from "../ipc/generated/wire-types";

export interface PlayerBarActionInput {
  /** The playing track's row; null while none, or while the previous row stands in for it. */
  track: TrackRowDto | null;
  showRatings: boolean;
  mutations: Pick<TrackMutations, "toggle" | "setRating">;
}

const label = (name: string) => `components.shortcuts.actions.${name}`;

export function playerBarActions({ track, showRatings, mutations }: PlayerBarActionInput): ShortcutAction[] {
  const like: ShortcutAction = {
    id: "playback.like",
    label: label("playback_like"),
    group: "playback",
    scope: "app",
    defaultBindings: ["L"],
    isEnabled: () => track !== null,
    run: () => (track ? mutations.toggle(track) : undefined),
  };
  const rates = [0, 1, 2, 3, 4, 5].map(
    (stars): ShortcutAction => ({
      id: `playback.rate_${stars}`,
      label: label(`playback_rate_${stars}`),
      group: "playback",
      scope: "app",
      defaultBindings: [`Ctrl+${stars}`],
      isEnabled: () => showRatings && track !== null,
      run: () => (track ? mutations.setRating([track.id], stars * 2, true) : undefined),
    }),
  );
  return [like, ...rates];
}
