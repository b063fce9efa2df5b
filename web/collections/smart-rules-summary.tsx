// A smart playlist's rules in one line: how they match, the sort, the limit, and whether the
// playlist follows the library or keeps a snapshot. Read out with a hidden "Rules" before it.
import { useQuery } from "@tanstack/react-query";

import { formatDate } from "../i18n/formatters";
import { useTranslator, type Translate } from "../i18n/translate";
import type { PlaylistDto, SmartRules } from "../ipc/generated/wire-types";
import { playlistApi } from "./playlist-api";
import { playlistKeys } from "./playlist-queries";

/** The summary's parts, in order; `t` reads keys under `screens.playlist_detail`, `tAll` full keys. */
export function smartSummaryParts(rules: SmartRules, updatedAt: number, t: Translate, tAll: Translate): string[] {
  const count = rules.rules.length;
  const parts = [count === 0 ? t("smart_no_rules") : t(rules.match === "any" ? "smart_match_any" : "smart_match_all", { count })];
  const sort = tAll(`components.smart_playlist.sorts.${rules.sort?.by ?? "artist"}`);
  parts.push(t("smart_sorted", { sort, dir: t(rules.sort?.dir === "desc" ? "sort_desc" : "sort_asc") }));
  const limit = rules.sort?.limit;
  if (limit !== null && limit !== undefined) parts.push(t("smart_limit", { count: limit }));
  parts.push(rules.sort?.live === false ? t("smart_snapshot", { date: formatDate(updatedAt, "medium") }) : t("smart_live"));
  return parts;
}

export const smartRulesOptions = (id: number) => ({ queryKey: playlistKeys.smartRules(id), queryFn: () => playlistApi.smartRules(id) });

export function SmartRulesSummary({ playlist }: { playlist: Pick<PlaylistDto, "id" | "updatedAt"> }) {
  const t = useTranslator("screens.playlist_detail");
  const tAll = useTranslator();
  const rules = useQuery(smartRulesOptions(playlist.id));
  if (!rules.data) return null;
  return (
    <p data-zuno-part="rules-summary" className="text-sm text-muted-foreground">
      <span className="sr-only">{`${t("smart_summary_label")}: `}</span>
      {smartSummaryParts(rules.data, playlist.updatedAt, t, tAll).join(" · ")}
    </p>
  );
}
