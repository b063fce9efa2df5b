// Where `/` leads: the start page of the layout settings, read through the cache; Home when the
// setting is absent, unknown or unreadable.
import type { QueryClient } from "@tanstack/react-query";

import { settingsQueryOptions } from "../../ipc/settings-query";

export interface StartTarget {
  to: "/home" | "/tracks" | "/albums" | "/artists" | "/playlists" | "/liked";
  search?: Record<string, string>;
}

export function startTarget(startPage: unknown): StartTarget {
  switch (startPage) {
    case "tracks":
      return { to: "/tracks" };
    case "albums":
      return { to: "/albums", search: { sort: "artist" } };
    case "artists":
      return { to: "/artists", search: { sort: "name" } };
    case "playlists":
      return { to: "/playlists" };
    case "liked":
      return { to: "/liked", search: { tab: "songs" } };
    default:
      return { to: "/home" };
  }
}

export async function resolveStartPage(client: QueryClient): Promise<StartTarget> {
  try {
    const settings = await client.ensureQueryData(settingsQueryOptions());
    return startTarget(settings?.layout?.startPage);
  } catch {
    return { to: "/home" };
  }
}
