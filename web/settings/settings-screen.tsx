// The settings screen: ten tabs in a vertical list beside their sections, a search box that finds
// any section in either language (its results replace the tab's content), and deep links that
// scroll to one section and highlight it. Only the shown tab's sections are mounted.
import { getRouteApi, useNavigate } from "@tanstack/react-router";
import { Search } from "lucide-react";
import { useMemo, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import { useTranslation } from "react-i18next";

import { validateSettingsSearch } from "./settings-anchors";
import { fallbackLanguage, isSupportedLanguage } from "../i18n/languages";
import { useTranslator } from "../i18n/translate";
import { Input } from "../ui/input";
import { ScreenHeader } from "../ui/screen-header";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "../ui/tabs";
import { AboutTab } from "./about/about-tab";
import { AppearanceTab } from "./appearance/appearance-tab";
import { AudioTab } from "./audio/audio-tab";
import { CustomizationTab } from "./customization/customization-tab";
import { GeneralTab } from "./general/general-tab";
import { LibraryTab } from "./library/library-tab";
import { LyricsTab } from "./lyrics/lyrics-tab";
import { OnlineTab } from "./online/online-tab";
import { PlaybackTab } from "./playback/playback-tab";
import { ShortcutsTab } from "./shortcuts/shortcuts-tab";
import { defaultSettingsTab, settingsSections, settingsTabIds, type SettingsTabId } from "./settings-registry";
import { SettingsSearchResults } from "./settings-search-results";
import { buildSearchEntries, searchSettings, type SettingsSearchEntry } from "./settings-search";
import { usePendingTarget } from "./use-pending-target";

const settingsRoute = getRouteApi("/settings");

// Tabs whose sections have not arrived show nothing yet.
const tabContents: Partial<Record<SettingsTabId, () => ReactNode>> = {
  general: () => <GeneralTab />,
  library: () => <LibraryTab />,
  playback: () => <PlaybackTab />,
  audio: () => <AudioTab />,
  lyrics: () => <LyricsTab />,
  online: () => <OnlineTab />,
  appearance: () => <AppearanceTab />,
  shortcuts: () => <ShortcutsTab />,
  customization: () => <CustomizationTab />,
  about: () => <AboutTab />,
};

function useSearchEntries(): SettingsSearchEntry[] {
  const { i18n } = useTranslation();
  const language = isSupportedLanguage(i18n.language) ? i18n.language : fallbackLanguage;
  return useMemo(() => buildSearchEntries(language), [language]);
}

export function SettingsScreen() {
  const t = useTranslator("screens.settings");
  // The router hands a route the root's raw parameters beside its validated ones, so the rule is
  // applied again to what it gives (the rule keeps its own output unchanged).
  const search = validateSettingsSearch(settingsRoute.useSearch());
  const navigate = useNavigate();
  const tab = search.section ?? defaultSettingsTab;
  const [query, setQuery] = useState("");
  const searching = query.trim() !== "";
  const entries = useSearchEntries();
  const results = useMemo(() => searchSettings(entries, query), [entries, query]);

  const [target, setTarget] = useState(search.setting);
  const targetTab = settingsSections.find((entry) => entry.id === target)?.tab;
  usePendingTarget(target, !searching && targetTab === tab, () => setTarget(undefined));

  const screen = useRef<HTMLDivElement>(null);
  const firstResult = useRef<HTMLButtonElement>(null);

  const chooseTab = (next: string) => {
    setQuery("");
    screen.current?.scrollIntoView({ block: "start" });
    void navigate({ to: "/settings", search: { section: next as SettingsTabId } });
  };

  const openResult = (entry: SettingsSearchEntry) => {
    setTarget(entry.section.id);
    setQuery("");
    void navigate({ to: "/settings", search: { section: entry.section.tab, setting: entry.section.id }, resetScroll: false });
  };

  const onSearchKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter" && results[0]) {
      event.preventDefault();
      openResult(results[0]);
    } else if (event.key === "ArrowDown" && firstResult.current) {
      event.preventDefault();
      firstResult.current.focus();
    }
  };

  return (
    <div ref={screen} data-zuno="settings" data-scroll-restoration-id="settings" className="px-6 pb-10">
      <ScreenHeader flush title={t("header_title")} description={t("header_description")} />
      <Tabs value={searching ? "" : tab} onValueChange={chooseTab} orientation="vertical" variant="ghost" className="items-start gap-8">
        <div data-zuno-part="nav" data-searching={searching ? "true" : undefined} className="sticky top-4 flex w-60 shrink-0 flex-col gap-3">
          <Input
            data-zuno-part="search"
            type="search"
            aria-label={t("search.label")}
            placeholder={t("search.placeholder")}
            value={query}
            onChange={(event) => setQuery(event.target.value)}
            onKeyDown={onSearchKey}
            start={<Search size={16} aria-hidden="true" />}
          />
          <TabsList label={t("sections_label")}>
            {settingsTabIds.map((id) => (
              <TabsTrigger key={id} value={id} className="justify-start">
                {t(`sections.${id}`)}
              </TabsTrigger>
            ))}
          </TabsList>
        </div>
        <div className="min-w-0 max-w-3xl flex-1">
          {searching ? (
            <SettingsSearchResults ref={firstResult} query={query} results={results} onOpen={openResult} />
          ) : (
            <TabsContent value={tab} className="space-y-10">
              {tabContents[tab]?.()}
            </TabsContent>
          )}
        </div>
      </Tabs>
    </div>
  );
}
