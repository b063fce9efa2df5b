// The navigation sidebar: the home link, the entries in the user's order without the hidden
// ones (the active one marked as the current page), the playlists section, and at its foot the
// scan chip and the collapse button. Collapsed, entries show their icons with their labels as tooltips.
import { useQuery } from "@tanstack/react-query";
import { Link, useNavigate, useRouterState } from "@tanstack/react-router";
import {
  AudioLines,
  CalendarDays,
  Clock,
  Disc3,
  Folder,
  Heart,
  History,
  House,
  Library,
  ListMusic,
  MicVocal,
  PanelLeftClose,
  PanelLeftOpen,
  Shapes,
  Stethoscope,
  type LucideIcon,
} from "lucide-react";
import { useCallback } from "react";

import { SidebarPlaylists } from "../../collections/sidebar-playlists";
import { formatNumber } from "../../i18n/format-number";
import { useTranslator } from "../../i18n/translate";
import { likedCountsOptions } from "../../library/liked-counts-query";
import { cn } from "../../ui/cn";
import { IconButton } from "../../ui/icon-button";
import { Tooltip } from "../../ui/tooltip";
import { isActiveEntry, orderedNavEntries, type NavEntry } from "./nav-entries";
import { ScanProgressChip } from "./scan-progress-chip";
import type { ShellLayout, ShellLayoutSetter } from "./shell-layout";

const icons: Readonly<Record<string, LucideIcon>> = {
  home: House,
  tracks: Library,
  albums: Disc3,
  artists: MicVocal,
  genres: Shapes,
  years: CalendarDays,
  folders: Folder,
  playlists: ListMusic,
  liked: Heart,
  history: History,
  "time-machine": Clock,
  health: Stethoscope,
};

export interface SidebarProps {
  layout: ShellLayout;
  setLayout: ShellLayoutSetter;
}

export function Sidebar({ layout, setLayout }: SidebarProps) {
  const t = useTranslator("components.app_shell");
  const collapsed = layout.sidebarCollapsed;
  const path = useRouterState({ select: (state) => state.location.pathname });
  const likedTracks = useQuery({ ...likedCountsOptions(), select: (counts) => counts.tracks }).data ?? 0;
  const entries = orderedNavEntries(layout.sidebarOrder, layout.sidebarHidden);
  const navigate = useNavigate();
  const openPlaylist = useCallback(
    (playlistId: number) => void navigate({ to: `/playlists/${playlistId}` as never, search: { sort: "custom", dir: "asc" } as never }),
    [navigate],
  );

  return (
    <nav
      aria-label={t("sidebar.label")}
      data-zuno="sidebar"
      data-collapsed={collapsed ? "true" : "false"}
      className="flex h-full min-h-0 flex-col gap-2 bg-sidebar py-3 text-sidebar-foreground"
    >
      <div data-zuno-part="header" className={cn("flex px-3", collapsed && "justify-center px-0")}>
        <Link to={"/home" as never} aria-label={t("sidebar.home")} className="flex items-center gap-2 rounded-md p-1 font-display text-lg font-semibold">
          <AudioLines aria-hidden="true" size={22} className="text-primary" />
          {!collapsed && <span>Zuno</span>}
        </Link>
      </div>
      <div data-zuno-part="sections" className="min-h-0 flex-1 overflow-y-auto px-2">
        <ul className="flex flex-col gap-0.5">
          {entries.map((entry) => (
            <li key={entry.id}>
              <SidebarEntry
                entry={entry}
                label={t(`nav.${entry.label}`)}
                active={isActiveEntry(path, entry.path)}
                collapsed={collapsed}
                badge={entry.id === "liked" && likedTracks > 0 ? formatNumber(likedTracks) : undefined}
              />
            </li>
          ))}
        </ul>
        <SidebarPlaylists collapsed={collapsed} onOpen={openPlaylist} />
      </div>
      <div data-zuno-part="footer" className={cn("flex flex-col gap-2 px-2", collapsed && "items-center")}>
        <ScanProgressChip collapsed={collapsed} />
        <IconButton
          label={collapsed ? t("sidebar.expand") : t("sidebar.collapse")}
          size="sm"
          tooltipSide="right"
          onClick={() => setLayout({ sidebarCollapsed: !collapsed })}
        >
          {collapsed ? <PanelLeftOpen size={18} /> : <PanelLeftClose size={18} />}
        </IconButton>
      </div>
    </nav>
  );
}

interface SidebarEntryProps {
  entry: NavEntry;
  label: string;
  active: boolean;
  collapsed: boolean;
  badge: string | undefined;
}

function SidebarEntry({ entry, label, active, collapsed, badge }: SidebarEntryProps) {
  const Icon = icons[entry.id] ?? House;
  const link = (
    <Link
      to={entry.path as never}
      data-zuno-part="item"
      data-active={active ? "" : undefined}
      aria-current={active ? "page" : undefined}
      aria-label={collapsed ? label : undefined}
      className={cn(
        "flex h-9 items-center gap-3 rounded-md px-2.5 text-sm transition-colors duration-(--duration-fast) hover:bg-sidebar-accent focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring",
        active && "bg-sidebar-accent font-medium text-foreground",
        collapsed && "justify-center px-0",
      )}
    >
      <Icon aria-hidden="true" size={18} className="shrink-0" />
      {!collapsed && (
        <>
          <span data-zuno-part="label" className="min-w-0 flex-1 truncate">
            {label}
          </span>
          {badge !== undefined && (
            <span data-zuno-part="badge" className="rounded-full bg-muted px-1.5 text-xs tabular-nums text-muted-foreground">
              {badge}
            </span>
          )}
        </>
      )}
    </Link>
  );
  if (!collapsed) return link;
  return (
    <Tooltip content={label} side="right">
      {link}
    </Tooltip>
  );
}
