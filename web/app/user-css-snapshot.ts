// The user stylesheet snapshot the core holds (texts to apply, the switch, safe mode), keyed by
// the active theme and the switch; its first value is the bootstrap seed, taken once. Here it is
// read for `safeMode`; the stylesheet applier comes with the theming of the page.
import { queryOptions, useQuery } from "@tanstack/react-query";

import { takeUserCssSeed } from "../ipc/bootstrap-seeds";
import { queryKeys } from "../ipc/query-keys";
import { useSettings } from "../ipc/settings-query";
import { contactApi } from "./contact/contact-api";

export const defaultThemeId = "rirev";

export const userCssSnapshotOptions = (themeId: string, enabled: boolean) =>
  queryOptions({
    queryKey: queryKeys.themes.userCss(themeId, enabled),
    queryFn: contactApi.userCss,
    initialData: () => takeUserCssSeed(),
    placeholderData: (previous) => previous,
  });

/** The snapshot; `enabled` false reads nothing from the core (a seed is still shown). */
export function useUserCssSnapshot(enabled = true) {
  const appearance = useSettings().data?.appearance;
  return useQuery({ ...userCssSnapshotOptions(appearance?.activeThemeId ?? defaultThemeId, appearance?.userCssEnabled ?? true), enabled });
}
