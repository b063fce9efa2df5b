// A drop that could not be finished (its payload failed to resolve or its target refused it),
// shown once through the usual error presentation with the drag-and-drop layer's own text.
import { presentError } from "./present-error";

export const dropFailedKey = "components.dnd.failed";

export const presentDropFailure = (error: unknown): void => {
  presentError(error, { key: dropFailedKey });
};
