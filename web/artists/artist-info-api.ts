// The artist information commands of the About section.
import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";

export const artistInfoApi = {
  get: (artistId: number) => callCommand(core.artistInfoGet(artistId)),
  fetch: (artistId: number, force: boolean) => callCommand(core.artistInfoFetch(artistId, force)),
  setHidden: (artistId: number, hidden: boolean) => callCommand(core.artistInfoSetHidden(artistId, hidden)),
};
