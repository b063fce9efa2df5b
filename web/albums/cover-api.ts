// The album cover commands of the cover dialog.
import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";

export const coverApi = {
  options: (albumId: number) => callCommand(core.coverOptions(albumId)),
  find: (albumId: number) => callCommand(core.coverOnlineFind(albumId)),
  apply: (albumId: number, imageId: string) => callCommand(core.coverOnlineApply(albumId, imageId)),
  chooseFile: (albumId: number) => callCommand(core.coverChooseFile(albumId)),
  revert: (albumId: number) => callCommand(core.coverRevert(albumId)),
};
