// The like of a whole album or artist, shown at once on its page's cached answer: cancel the page
// query (a late answer cannot overwrite the new value), set `liked`, send `favorite_set`; a
// refusal puts the old answer back and is presented; either way the page is read again.
import { useQueryClient, type QueryClient, type QueryKey } from "@tanstack/react-query";
import { useCallback } from "react";

import { callCommand } from "../ipc/call-command";
import { commandBindings as core } from "../ipc/generated/command-bindings";
import { presentError } from "../ipc/present-error";

export type PageLikeKind = "album" | "artist";

export async function setPageLike(client: QueryClient, queryKey: QueryKey, kind: PageLikeKind, id: number, liked: boolean, failedKey: string): Promise<void> {
  await client.cancelQueries({ queryKey, exact: true });
  const before = client.getQueryData<{ liked: boolean }>(queryKey);
  if (before) client.setQueryData(queryKey, { ...before, liked });
  try {
    await callCommand(core.favoriteSet(kind, [id], liked));
  } catch (error) {
    if (before) client.setQueryData(queryKey, before);
    presentError(error, { key: failedKey });
  } finally {
    void client.invalidateQueries({ queryKey, exact: true });
  }
}

/** Sets the like of the page under `queryKey`. */
export function usePageLike(queryKey: QueryKey, kind: PageLikeKind, id: number, failedKey: string): (liked: boolean) => Promise<void> {
  const client = useQueryClient();
  const [family, part, keyId] = queryKey as readonly unknown[];
  return useCallback(
    (liked: boolean) => setPageLike(client, [family, part, keyId], kind, id, liked, failedKey),
    [client, family, part, keyId, kind, id, failedKey],
  );
}
