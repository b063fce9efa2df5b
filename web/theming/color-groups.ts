// The theme editor's colour groups, in order, with their fields (colour tokens), and each
// token's label key in the catalogue.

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

/** The catalogue key of a token's label, or null for a token no group holds. */
export function colorLabelKey(token: string): string | null {
  const group = groupOfToken.get(token);
  return group ? `constants.color_groups.${group}.fields.${token.replaceAll("-", "_")}` : null;
}
