// Draws the "Add to playlist" picker and the duplicates question while `playlistPickerStore` holds
// them; mounted once with the page's other always-present hosts, so any list can open them.
import { useStore } from "zustand";

import { presentError } from "../ipc/present-error";
import type { PlaylistDto } from "../ipc/generated/wire-types";
import { AddToPlaylistDialog } from "./add-to-playlist-dialog";
import { DuplicateTracksPrompt } from "./duplicate-tracks-prompt";
import { usePlaylistActions, type PlaylistActions } from "./playlist-actions";
import { playlistPickerStore, type PlaylistPickerRequest } from "./playlist-picker-store";

const closePicker = () => playlistPickerStore.getState().closePicker();
const closePrompt = () => playlistPickerStore.getState().closePrompt();

/** Closes the picker, then resolves the request's ids and hands them on; nothing happens when they
 * cannot be resolved. */
async function withResolvedIds(request: PlaylistPickerRequest, then: (ids: number[]) => Promise<unknown>): Promise<void> {
  closePicker();
  let ids: number[];
  try {
    ids = await request.resolve();
  } catch (error) {
    presentError(error, { key: "components.playlists.failed_add" });
    return;
  }
  await then(ids);
}

export function pickerChoices(request: PlaylistPickerRequest, actions: Pick<PlaylistActions, "addTracks" | "create">) {
  return {
    choose: (playlist: PlaylistDto) => void withResolvedIds(request, (ids) => actions.addTracks(playlist, ids)),
    create: (name: string) => void withResolvedIds(request, (ids) => actions.create(name, ids)),
  };
}

export function PlaylistPickerHost() {
  const request = useStore(playlistPickerStore, (state) => state.request);
  const prompt = useStore(playlistPickerStore, (state) => state.prompt);
  const actions = usePlaylistActions();
  const choices = request ? pickerChoices(request, actions) : null;
  return (
    <>
      {request && choices && <AddToPlaylistDialog count={request.count} onChoose={choices.choose} onCreate={choices.create} onClose={closePicker} />}
      {prompt && (
        <DuplicateTracksPrompt
          prompt={prompt}
          onConfirm={(policy) => void actions.confirmDuplicates(prompt.playlist, prompt.trackIds, policy)}
          onCancel={closePrompt}
        />
      )}
    </>
  );
}
