// The theme editor's colour groups, in order, with their fields (colour tokens), and each
// token's label in the catalogue.
import type { Translate } from "../i18n/translate";

export interface ColorGroup {
  id: string;
  tokens: readonly string[];
}

export const colorGroups: readonly ColorGroup[] = [
  { id: "core", tokens: ["background", "foreground"] },
  { id: "accents", tokens: ["primary", "primary-foreground", "destructive"] },
  { id: "player_zones", tokens: ["player", "player-foreground", "sidebar", "sidebar-foreground", "sidebar-border", "sidebar-accent"] },
  { id: "surfaces", tokens: ["card", "card-foreground", "popover", "muted", "muted-foreground", "border"] },
  {
    id: "controls",
    tokens: ["secondary", "secondary-foreground", "accent", "accent-foreground", "popover-foreground", "destructive-foreground", "input", "ring"],
  },
  { id: "status", tokens: ["success", "warning", "info", "overlay", "scrollbar", "selection"] },
];

const groupOfToken = new Map(colorGroups.flatMap((group) => group.tokens.map((token) => [token, group.id] as const)));

/** A token's label, or the token itself when no group holds it. */
export function colorLabel(t: Translate, token: string): string {
  const group = groupOfToken.get(token);
  return group ? t(`constants.color_groups.${group}.fields.${token.replaceAll("-", "_")}`) : token;
}
