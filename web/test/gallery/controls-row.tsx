// The remaining controls, each in a small scenario: a popover, a switch, a context menu with a
// shortcut hint, the state wrapper in each state, and compound parts used outside their parent.
import { Component, useState, type ReactNode } from "react";

import { ActionContextMenu } from "../../shortcuts/action-context-menu";
import { ShortcutKeys } from "../../shortcuts/kbd";
import { Switch } from "../../shortcuts/switch";
import { useShortcutActions } from "../../shortcuts/use-shortcut-actions";
import { Button } from "../../ui/button";
import { Chip } from "../../ui/chip";
import { DialogFooter } from "../../ui/dialog";
import { DropdownMenuContent } from "../../ui/dropdown-menu";
import { EmptyState } from "../../ui/empty-state";
import { EqualizerIcon } from "../../ui/equalizer-icon";
import { Input } from "../../ui/input";
import { MenuItem } from "../../ui/menu";
import { Popover, PopoverContent, PopoverTrigger } from "../../ui/popover";
import { QueryBoundary } from "../../ipc/query-boundary";
import { ScreenBrowseBar } from "../../ui/screen-browse-bar";
import { ScreenHeader } from "../../ui/screen-header";
import { Skeleton } from "../../ui/skeleton";
import { TabsTrigger } from "../../ui/tabs";
import { GalleryLog, useGalleryLog } from "./gallery-log";

class Caught extends Component<{ id: string; children: ReactNode }, { message: string | null }> {
  override state = { message: null };
  static getDerivedStateFromError(error: unknown) {
    return { message: error instanceof Error ? error.message : String(error) };
  }
  override render() {
    return <p id={this.props.id}>{this.state.message ?? this.props.children}</p>;
  }
}

export function ControlsRow() {
  const [lines, log] = useGalleryLog();
  const [point, setPoint] = useState<{ x: number; y: number } | null>(null);
  const [direction, setDirection] = useState<"asc" | "desc">("asc");
  useShortcutActions([
    { id: "playback.mute", label: "components.shortcuts.actions.playback_mute", group: "playback", scope: "app", defaultBindings: ["M"], run: () => {} },
  ]);
  return (
    <div style={{ display: "flex", flexDirection: "column", gap: 12, padding: 16 }}>
      <ScreenHeader title="Albums" description="12 albums" actions={<Button size="sm">Play</Button>} />
      <ScreenBrowseBar
        sorts={[
          { value: "title", label: "Title" },
          { value: "year", label: "Year" },
        ]}
        sort="title"
        onSort={(value) => log(`sort ${value}`)}
        direction={{ value: direction, label: direction === "asc" ? "Ascending" : "Descending", onFlip: () => setDirection(direction === "asc" ? "desc" : "asc") }}
      />
      <Popover>
        <PopoverTrigger>
          <Button id="popover-trigger">sleep timer</Button>
        </PopoverTrigger>
        <PopoverContent label="Sleep timer">
          <Button id="in-popover">15 minutes</Button>
        </PopoverContent>
      </Popover>
      <Switch id="switch" aria-label="Shuffle" onCheckedChange={(on) => log(`switch ${on}`)} />
      <Switch id="locked-switch" aria-label="Locked" onClick={(event) => event.preventDefault()} onCheckedChange={(on) => log(`locked ${on}`)} />
      <Input aria-label="Name" isLoading />
      <Chip selected onRemove={() => log("removed")} removeLabel="Remove rock">
        Rock
      </Chip>
      <Skeleton shape="text" animation="shimmer" />
      <EqualizerIcon />
      <div
        id="context-target"
        onContextMenu={(event) => {
          event.preventDefault();
          setPoint({ x: event.clientX, y: event.clientY });
        }}
      >
        right-click here
      </div>
      <ActionContextMenu
        point={point}
        onClose={() => setPoint(null)}
        groups={[
          [{ id: "mute", label: "Mute", run: () => log("mute"), shortcutId: "playback.mute" }],
          [],
          [{ id: "other", label: "Unbound", run: () => log("other"), shortcutId: "no.such.action" }],
        ]}
      />
      <ShortcutKeys binding="Ctrl+ArrowRight" />
      <div id="boundary-error" style={{ height: 200 }}>
        <QueryBoundary isError error={{ not: "an IpcError" }} onRetry={() => log("retry")} />
      </div>
      <div id="boundary-empty" style={{ height: 120 }}>
        <QueryBoundary isEmpty />
      </div>
      <EmptyState title="Nothing here" description="Add a folder" />
      <Caught id="outside-dialog">
        <DialogFooter>never</DialogFooter>
      </Caught>
      <Caught id="outside-dropdown">
        <DropdownMenuContent>never</DropdownMenuContent>
      </Caught>
      <Caught id="outside-menu">
        <MenuItem>never</MenuItem>
      </Caught>
      <Caught id="outside-tabs">
        <TabsTrigger value="x">never</TabsTrigger>
      </Caught>
      <Caught id="outside-popover">
        <PopoverContent>never</PopoverContent>
      </Caught>
      <GalleryLog lines={lines} />
    </div>
  );
}
