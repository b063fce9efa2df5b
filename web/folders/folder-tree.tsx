// The tree of library folders: the roots, and below each opened node its level, read when the node
// opens. Nodes are drawn as one flat list in the order they show, each carrying its level and its
// place for assistive technology, so the keys walk the list as it is drawn. The tree is one tab
// stop: the selected node, or the first root while the selected one is not drawn.
import { useQuery } from "@tanstack/react-query";
import { ChevronRight, Folder, FolderOpen, HardDrive } from "lucide-react";
import { createContext, memo, use, useCallback, useDeferredValue, useEffect, useMemo, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import { useStore } from "zustand";

import { formatNumber } from "../i18n/format-number";
import { useTranslator } from "../i18n/translate";
import { cn } from "../ui/cn";
import { Skeleton } from "../ui/skeleton";
import { folderLevelOptions } from "./folder-queries";
import { childPath, listedSubfolders, nodeKey, rootDisplayName, subfolderOnPath, treeIndent, type ShownFolder } from "./folder-rules";
import { folderTreeStore } from "./folder-tree-store";
import type { RootDto } from "../ipc/generated/wire-types";

interface TreeContext {
  shown: ShownFolder;
  expanded: ReadonlySet<string>;
  select: (rootId: number, relPath: string) => void;
  presses: Readonly<Record<string, number>>;
  showMore: (key: string) => void;
  selectedDrawn: (drawn: boolean) => void;
}

const Tree = createContext<TreeContext | null>(null);
const useTree = () => use(Tree) as TreeContext;

interface NodeProps {
  rootId: number;
  relPath: string;
  level: number;
  position: number;
  setSize: number;
  name: string;
  title?: string;
  count: number;
  expandable: boolean;
  offline?: boolean;
  /** In the tab order although not selected: the first root while the selected node is not drawn. */
  tabStop?: boolean;
}

const TreeNode = memo(function TreeNode({ rootId, relPath, level, position, setSize, name, title, count, expandable, offline = false, tabStop = false }: NodeProps) {
  const t = useTranslator("screens.folders");
  const tree = useTree();
  const key = nodeKey(rootId, relPath);
  const expanded = expandable && tree.expanded.has(key);
  const selected = tree.shown.root.id === rootId && tree.shown.path === relPath;
  const row = useRef<HTMLLIElement>(null);
  const { selectedDrawn } = tree;

  useEffect(() => {
    if (!selected) return;
    // Into view whenever drawn, without taking focus from wherever it is.
    row.current?.scrollIntoView?.({ block: "nearest" });
    selectedDrawn(true);
    return () => selectedDrawn(false);
  }, [selected, selectedDrawn]);

  const label = offline ? t("item_label_offline", { name, count }) : t("item_label", { name, count });
  const Icon = level === 1 ? HardDrive : expanded ? FolderOpen : Folder;
  return (
    <li
      ref={row}
      role="treeitem"
      data-zuno="folder-tree-item"
      data-key={key}
      data-selected={selected}
      data-tree-stop=""
      aria-level={level}
      aria-posinset={position}
      aria-setsize={setSize}
      aria-selected={selected}
      aria-expanded={expandable ? expanded : undefined}
      aria-label={label}
      title={title}
      tabIndex={selected || tabStop ? 0 : -1}
      onClick={() => tree.select(rootId, relPath)}
      style={{ paddingInlineStart: treeIndent(level) }}
      className={cn(
        "flex h-[var(--row-height)] cursor-default select-none items-center gap-1.5 rounded-md pe-2 text-sm outline-none hover:bg-accent focus-visible:ring-2 focus-visible:ring-ring",
        selected && "bg-accent font-medium text-accent-foreground",
      )}
    >
      <span
        data-zuno-part="expander"
        aria-hidden="true"
        // Toggling keeps focus where it is and leaves the selection alone.
        onMouseDown={(event) => event.preventDefault()}
        onClick={(event) => {
          event.stopPropagation();
          if (expandable) folderTreeStore.getState().setExpanded(key, !expanded);
        }}
        className={cn("flex size-5 shrink-0 items-center justify-center rounded-sm text-muted-foreground", expandable ? "hover:bg-muted" : "invisible")}
      >
        <ChevronRight className={cn("size-3.5 transition-transform", expanded && "rotate-90")} />
      </span>
      <Icon className="size-4 shrink-0 text-muted-foreground" aria-hidden />
      <span data-zuno-part="name" className="min-w-0 flex-1 truncate">
        {name}
      </span>
      {offline && (
        <span data-zuno-part="offline-badge" className="shrink-0 rounded-full bg-muted px-1.5 text-xs text-muted-foreground">
          {t("offline")}
        </span>
      )}
      <span aria-hidden="true" className="shrink-0 text-xs tabular-nums text-muted-foreground">
        {formatNumber(count)}
      </span>
    </li>
  );
});

/** A line inside the tree that is not a folder: the placeholder, an error, "Show more". */
function TreeLine({ level, part, children }: { level: number; part: string; children: ReactNode }) {
  return (
    <li role="none" data-zuno-part={part} data-level={level} style={{ paddingInlineStart: treeIndent(level) + 26 }} className="flex h-[var(--row-height)] items-center gap-2 pe-2 text-sm">
      {children}
    </li>
  );
}

const TreeLevel = memo(function TreeLevel({ rootId, relPath, level }: { rootId: number; relPath: string; level: number }) {
  const t = useTranslator("screens.folders");
  const tree = useTree();
  const answer = useQuery(folderLevelOptions(rootId, relPath));
  const key = nodeKey(rootId, relPath);
  const folders = answer.data?.folders;
  const onPath = tree.shown.root.id === rootId ? subfolderOnPath(relPath, tree.shown.path) : null;
  const selectedIndex = useMemo(() => (onPath === null || !folders ? -1 : folders.findIndex((folder) => folder.name === onPath)), [folders, onPath]);

  if (answer.isPending) {
    return (
      <TreeLine level={level} part="loading">
        <Skeleton shape="text" className="w-2/3" />
      </TreeLine>
    );
  }
  if (answer.isError || !folders) {
    return (
      <TreeLine level={level} part="error">
        <span className="min-w-0 flex-1 truncate text-muted-foreground">{t("tree_error")}</span>
        <button type="button" data-tree-stop="" tabIndex={-1} disabled={answer.isFetching} onClick={() => void answer.refetch()} className="shrink-0 text-primary hover:underline disabled:opacity-50">
          {t("retry")}
        </button>
      </TreeLine>
    );
  }
  const { listed, more } = listedSubfolders(folders.length, tree.presses[key] ?? 0, selectedIndex);
  return (
    <>
      {folders.slice(0, listed).map((folder, index) => {
        const path = childPath(relPath, folder.name);
        const open = folder.hasChildren && tree.expanded.has(nodeKey(rootId, path));
        return (
          <TreeBranch key={folder.name} open={open} rootId={rootId} relPath={path} level={level}>
            <TreeNode rootId={rootId} relPath={path} level={level} position={index + 1} setSize={folders.length} name={folder.name} count={folder.trackCount} expandable={folder.hasChildren} />
          </TreeBranch>
        );
      })}
      {more > 0 && (
        <TreeLine level={level} part="show-more">
          <button type="button" data-tree-stop="" tabIndex={-1} onClick={() => tree.showMore(key)} className="text-primary hover:underline">
            {t("show_more", { count: more })}
          </button>
        </TreeLine>
      )}
    </>
  );
});

/** A node followed, while it is open, by its level one deeper. */
function TreeBranch({ open, rootId, relPath, level, children }: { open: boolean; rootId: number; relPath: string; level: number; children: ReactNode }) {
  return (
    <>
      {children}
      {open && <TreeLevel rootId={rootId} relPath={relPath} level={level + 1} />}
    </>
  );
}

const stops = (tree: HTMLElement) => [...tree.querySelectorAll<HTMLElement>("[data-tree-stop]")];
const isNode = (element: Element) => element.getAttribute("role") === "treeitem";
const levelOf = (element: Element) => Number(element.getAttribute("aria-level") ?? Number(element.closest("[data-level]")?.getAttribute("data-level")));

/** The node `element` lies under: the nearest node before it one level up. */
function parentOf(list: HTMLElement[], index: number, level: number): HTMLElement | undefined {
  for (let i = index - 1; i >= 0; i--) {
    const candidate = list[i]!;
    if (isNode(candidate) && levelOf(candidate) === level - 1) return candidate;
  }
  return undefined;
}

export function FolderTree({ roots, shown, onSelect }: { roots: readonly RootDto[]; shown: ShownFolder; onSelect: (rootId: number, relPath: string) => void }) {
  const t = useTranslator("screens.folders");
  const expanded = useStore(folderTreeStore, (s) => s.expanded);
  const [presses, setPresses] = useState<Record<string, number>>({});
  const [drawn, setDrawn] = useState(0);
  const box = useRef<HTMLUListElement>(null);
  const selectedDrawn = useCallback((isDrawn: boolean) => setDrawn((count) => count + (isDrawn ? 1 : -1)), []);
  const showMore = useCallback((key: string) => setPresses((all) => ({ ...all, [key]: (all[key] ?? 0) + 1 })), []);
  const context = useMemo<TreeContext>(() => ({ shown, expanded, select: onSelect, presses, showMore, selectedDrawn }), [shown, expanded, onSelect, presses, showMore, selectedDrawn]);
  // The roots are drawn at once and the opened levels in the render after, so the screen shows
  // before a level of hundreds of folders is laid out.
  const levelsDrawn = useDeferredValue(true, false);

  const onKeyDown = (event: KeyboardEvent<HTMLUListElement>) => {
    if (event.altKey || event.ctrlKey || event.metaKey || !box.current) return;
    const list = stops(box.current);
    const current = (event.target as HTMLElement).closest<HTMLElement>("[data-tree-stop]");
    const index = current ? list.indexOf(current) : -1;
    if (index < 0 || !current) return;
    const nodes = list.filter(isNode);
    const focus = (target: HTMLElement | undefined) => {
      if (!target) return;
      event.preventDefault();
      target.focus();
    };
    const node = isNode(current) ? current : null;
    const key = node?.getAttribute("data-key") ?? "";
    const expandable = node?.hasAttribute("aria-expanded") ?? false;
    const open = node?.getAttribute("aria-expanded") === "true";
    switch (event.key) {
      case "ArrowDown":
        return focus(list[index + 1]);
      case "ArrowUp":
        return focus(list[index - 1]);
      case "Home":
        return focus(nodes[0]);
      case "End":
        return focus(nodes.at(-1));
      case "ArrowRight": {
        if (!node || !expandable) return;
        event.preventDefault();
        if (!open) return folderTreeStore.getState().setExpanded(key, true);
        const next = list[index + 1];
        if (next && isNode(next) && levelOf(next) === levelOf(node) + 1) next.focus();
        return;
      }
      case "ArrowLeft":
        if (node && open) {
          event.preventDefault();
          return folderTreeStore.getState().setExpanded(key, false);
        }
        return focus(parentOf(list, index, levelOf(current)));
      case "Enter":
      case " ":
        if (!node) return;
        event.preventDefault();
        node.click();
        return;
    }
  };

  return (
    <Tree value={context}>
      <ul ref={box} role="tree" aria-label={t("tree_label")} data-zuno="folder-tree" onKeyDown={onKeyDown} className="flex flex-col py-1">
        {roots.map((root, index) => {
          const key = nodeKey(root.id, "");
          const expandable = root.trackCount > 0;
          return (
            <TreeBranch key={root.id} open={levelsDrawn && expandable && expanded.has(key)} rootId={root.id} relPath="" level={1}>
              <TreeNode
                rootId={root.id}
                relPath=""
                level={1}
                position={index + 1}
                setSize={roots.length}
                name={rootDisplayName(root.path)}
                title={root.path}
                count={root.trackCount}
                expandable={expandable}
                offline={root.status === "offline"}
                tabStop={index === 0 && drawn <= 0}
              />
            </TreeBranch>
          );
        })}
      </ul>
    </Tree>
  );
}
