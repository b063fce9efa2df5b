// Layout: the start page, the player bar, the side panel, the Now Playing layout, the order and
// visibility of the sidebar's pages and of Home's shelves, and a reset with Undo. Every change
// reads the `layout` group from the cache as it is at that moment, so quick changes each build
// on the one before; a failed save is left to the shared report.
import { useQueryClient } from "@tanstack/react-query";
import { useStore } from "zustand";

import { navEntries } from "../../app/shell/nav-entries";
import { homeSectionIds } from "../../home/home-rules";
import { useTranslator } from "../../i18n/translate";
import { withUndoToast } from "../../ipc/undo-toast";
import { nowPlayingLayouts, nowPlayingSettingsStore, type NowPlayingLayout } from "../../now-playing/now-playing-settings-store";
import { Button } from "../../ui/button";
import { SelectSettingRow, SwitchSettingRow } from "../setting-controls";
import { SettingRow } from "../setting-row";
import { SettingsSection } from "../settings-section";
import { useSettingsGroup } from "../use-settings-group";
import { ArrangeList, type ArrangeEntry } from "./arrange-list";
import { moveEntry, setHidden, type MoveDirection } from "./arrange-order";
import { writeSettingsGroup } from "../../ipc/settings-query";
import { cachedLayout, changeLayout, normaliseLayout, resetLayout, sidebarGroups } from "./layout-group";
import type { LayoutSettings, PlayerBarLayout, RightPanelTab, StartPage } from "../../ipc/generated/wire-types";

const prefix = "components.layout_settings";

const startPages: readonly StartPage[] = ["home", "tracks", "albums", "artists", "playlists", "liked"];
const playerBars: readonly PlayerBarLayout[] = ["classic", "centered", "minimal"];
const panelTabs: readonly RightPanelTab[] = ["queue", "lyrics", "info"];

/** The keys of each arranged list in the group. */
const homeKeys = { order: "homeOrder", hidden: "homeHidden" } as const;
const sidebarKeys = { order: "sidebarOrder", hidden: "sidebarHidden" } as const;
type ListKeys = typeof homeKeys | typeof sidebarKeys;

const homeNameKeys: Record<string, string> = {
  "continue-listening": "continue_listening",
  "recently-added": "recently_added",
  favorites: "favorites",
  rediscover: "rediscover",
  "on-this-day": "on_this_day",
  stats: "stats_heading",
};

export function LayoutSection() {
  const t = useTranslator(prefix);
  const nav = useTranslator("components.app_shell.nav");
  const home = useTranslator("screens.home");
  const nowPlaying = useTranslator("components.now_playing");
  const client = useQueryClient();
  const layout = useSettingsGroup("layout", prefix);
  const nowPlayingLayout = useStore(nowPlayingSettingsStore, (state) => state.layout);
  const disabled = !layout.loaded;
  const group = normaliseLayout(layout.value);

  const change = (apply: (current: LayoutSettings) => Partial<LayoutSettings>) => void changeLayout(client, apply)?.catch(() => {});

  const arrange = (ids: readonly string[], keys: ListKeys) => ({
    order: group[keys.order],
    hidden: group[keys.hidden],
    disabled,
    onMove: (id: string, direction: MoveDirection) =>
      change((current) => {
        const order = moveEntry(ids, current[keys.order], id, direction);
        return order === undefined ? {} : { [keys.order]: order };
      }),
    onHiddenChange: (id: string, hide: boolean) => change((current) => ({ [keys.hidden]: setHidden(current[keys.hidden], id, hide) })),
  });

  const reset = async () => {
    const previous = structuredClone(cachedLayout(client));
    const previousNowPlaying = nowPlayingSettingsStore.getState().layout;
    // A failed reset is presented by the shared report.
    await withUndoToast(
      async () => {
        const write = changeLayout(client, (current) => resetLayout(current));
        nowPlayingSettingsStore.getState().setLayout("artwork");
        try {
          await write;
        } catch (error) {
          // The group stays as it was; so does the Now Playing layout.
          nowPlayingSettingsStore.getState().setLayout(previousNowPlaying);
          throw error;
        }
      },
      async () => {
        nowPlayingSettingsStore.getState().setLayout(previousNowPlaying);
        // The group exactly as it was, widths and all, not cleaned again.
        if (previous !== undefined) await writeSettingsGroup(client, "layout", previous);
      },
      { message: t("reset_done"), undoLabel: t("undo"), revertFailedKey: `${prefix}.undo_failed` },
    ).catch(() => {});
  };

  const navList: readonly ArrangeEntry[] = navEntries.map((entry) => ({ id: entry.id, name: nav(entry.label) }));
  const homeList: readonly ArrangeEntry[] = homeSectionIds.map((id) => ({ id, name: home(homeNameKeys[id] ?? id) }));

  return (
    <SettingsSection id="layout" skipOffscreen>
      <SelectSettingRow
        label={t("start_page_label")}
        description={t("start_page_hint")}
        disabled={disabled}
        value={group.startPage}
        options={startPages.map((page) => ({ value: page, label: t(`start_page_${page}`) }))}
        onValueChange={(value) => change(() => ({ startPage: value as StartPage }))}
      />
      <SelectSettingRow
        label={t("player_bar_label")}
        description={t("player_bar_hint")}
        disabled={disabled}
        value={group.playerBar}
        options={playerBars.map((bar) => ({ value: bar, label: t(`player_bar_${bar}`) }))}
        onValueChange={(value) => change(() => ({ playerBar: value as PlayerBarLayout }))}
      />
      <SwitchSettingRow
        label={t("right_panel_label")}
        description={t("right_panel_hint")}
        disabled={disabled}
        checked={group.rightPanelOpen}
        onCheckedChange={(rightPanelOpen) => change(() => ({ rightPanelOpen }))}
      />
      <SelectSettingRow
        label={t("right_panel_tab_label")}
        description={t("right_panel_tab_hint")}
        disabled={disabled}
        value={group.rightPanelTab}
        options={panelTabs.map((tab) => ({ value: tab, label: t(`right_panel_tab_${tab}`) }))}
        onValueChange={(value) => change(() => ({ rightPanelTab: value as RightPanelTab }))}
      />
      <SelectSettingRow
        label={t("now_playing_label")}
        description={t("now_playing_hint")}
        disabled={false}
        value={nowPlayingLayout}
        options={nowPlayingLayouts.map((each) => ({ value: each, label: nowPlaying(`layout_${each}`) }))}
        onValueChange={(value) => nowPlayingSettingsStore.getState().setLayout(value as NowPlayingLayout)}
      />
      <div className="py-3">
        <h3 className="text-sm font-medium">{t("sidebar_title")}</h3>
        <p className="text-sm text-muted-foreground">{t("sidebar_hint")}</p>
        {sidebarGroups.map((ids, index) => (
          <ArrangeList
            key={ids.join(" ")}
            label={sidebarGroups.length === 1 ? t("sidebar_list") : t("sidebar_group", { number: index + 1 })}
            entries={navList.filter((entry) => ids.includes(entry.id))}
            {...arrange(ids, sidebarKeys)}
          />
        ))}
      </div>
      <div className="py-3">
        <h3 className="text-sm font-medium">{t("home_title")}</h3>
        <p className="text-sm text-muted-foreground">{t("home_hint")}</p>
        <ArrangeList label={t("home_list")} entries={homeList} {...arrange(homeSectionIds, homeKeys)} />
      </div>
      <SettingRow label={t("reset")} description={t("reset_hint")}>
        {({ id, describedBy }) => (
          <Button id={id} aria-describedby={describedBy} variant="outline" disabled={disabled} onClick={() => void reset()}>
            {t("reset")}
          </Button>
        )}
      </SettingRow>
    </SettingsSection>
  );
}
