// The online lyrics dialog: searches the lyrics service for a song (at once with the song's own
// tags, then with what the user types), lists the candidates, previews one as plain text and
// applies it. The Song and Artist fields are filled once, when the track's row first arrives; a
// later row never overwrites what the user typed. A failure shows its own text with "Try again".
import { useMutation } from "@tanstack/react-query";
import { useEffect, useId, useRef, useState, type FormEvent } from "react";
import { useStore } from "zustand";

import { formatDuration } from "../i18n/formatters";
import { useTranslator } from "../i18n/translate";
import { errorText } from "../ipc/error-text";
import type { OnlineLyricsCandidate } from "../ipc/generated/wire-types";
import { useTrackRow } from "../library/track-queries";
import { Button } from "../ui/button";
import { cn } from "../ui/cn";
import { Dialog, DialogContent, DialogFooter } from "../ui/dialog";
import { Input } from "../ui/input";
import { Label } from "../ui/label";
import { Skeleton } from "../ui/skeleton";
import { useApplyOnlineLyrics } from "./lyrics-editor-actions";
import { lyricsApi } from "./lyrics-api";
import { OnlineLyricsStore } from "./lyrics-stores";

const fieldLimit = 200;

export function OnlineLyricsDialog() {
  const trackId = useStore(OnlineLyricsStore, (state) => state.trackId);
  if (trackId === null) return null;
  return <OnlineSession key={trackId} trackId={trackId} />;
}

interface SearchRequest {
  title: string | null;
  artist: string | null;
}

const ownTags: SearchRequest = { title: null, artist: null };

/** The candidate's badge: instrumental over synced over plain. */
const badgeKey = (candidate: OnlineLyricsCandidate) => (candidate.instrumental ? "instrumental" : candidate.synced ? "synced" : "plain");

function OnlineSession({ trackId }: { trackId: number }) {
  const t = useTranslator("components.online_lyrics");
  const close = () => OnlineLyricsStore.getState().close();
  const { row } = useTrackRow(trackId);
  const [title, setTitle] = useState("");
  const [artist, setArtist] = useState("");
  const [filled, setFilled] = useState(false);
  if (!filled && row) {
    setFilled(true);
    setTitle(row.title);
    setArtist(row.artist);
  }
  const [selectedId, setSelectedId] = useState<number | null>(null);
  const search = useMutation({
    meta: { suppressErrorToast: true },
    mutationFn: ({ title: song, artist: by }: SearchRequest) => lyricsApi.onlineSearch(trackId, song, by),
  });
  const apply = useApplyOnlineLyrics();
  const searched = useRef(false);
  const { mutate } = search;
  useEffect(() => {
    if (searched.current) return;
    searched.current = true;
    mutate(ownTags);
  }, [mutate]);

  // The song field takes focus once it can: at once, or when the row comes in.
  const songField = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (filled && !(document.activeElement instanceof HTMLInputElement)) songField.current?.focus();
  }, [filled]);

  const songId = useId();
  const artistId = useId();
  const hintId = useId();
  const candidates = search.data ?? [];
  const selected = candidates.find((candidate) => candidate.id === selectedId) ?? null;

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (search.isPending || title.trim() === "") return;
    setSelectedId(null);
    search.mutate({ title: title.trim(), artist: artist.trim() === "" ? null : artist.trim() });
  };
  const use = () => {
    if (!selected || selected.instrumental) return;
    apply.mutate(
      { trackId, lrclibId: selected.id },
      {
        onSuccess: (applied) => {
          if (!applied) return;
          close();
          setTimeout(() => document.querySelector<HTMLElement>("[data-zuno=lyrics-toolbar]")?.focus(), 0);
        },
      },
    );
  };

  return (
    <Dialog open onOpenChange={(open) => open || close()}>
      <DialogContent zuno="online-lyrics" size="xl" title={t("title")} description={t("description")} initialFocus="input:not([disabled])">
        <form className="flex flex-wrap items-end gap-3" onSubmit={submit}>
          <div className="flex min-w-48 flex-1 flex-col gap-1.5">
            <Label htmlFor={songId} disabled={!filled}>
              {t("song")}
            </Label>
            <Input ref={songField} id={songId} maxLength={fieldLimit} value={title} disabled={!filled} onChange={(event) => setTitle(event.target.value)} />
          </div>
          <div className="flex min-w-48 flex-1 flex-col gap-1.5">
            <Label htmlFor={artistId} disabled={!filled}>
              {t("artist")}
            </Label>
            <Input
              id={artistId}
              maxLength={fieldLimit}
              value={artist}
              disabled={!filled}
              aria-describedby={hintId}
              onChange={(event) => setArtist(event.target.value)}
            />
          </div>
          <Button type="submit" disabled={search.isPending || title.trim() === ""}>
            {t("search")}
          </Button>
          <p id={hintId} className="w-full text-xs text-muted-foreground">
            {t("artist_hint")}
          </p>
        </form>
        <p className="text-xs text-muted-foreground">{t("privacy")}</p>
        <div data-zuno="online-lyrics-results" aria-busy={search.isPending} className="min-h-32">
          {search.isPending ? (
            <div className="flex flex-col gap-2">
              <Skeleton height="3rem" />
              <Skeleton height="3rem" />
              <Skeleton height="3rem" />
              <span className="sr-only">{t("searching")}</span>
            </div>
          ) : search.isError ? (
            <div role="alert" className="flex flex-col items-start gap-2 rounded-md border border-border p-3 text-sm">
              <p>{errorText(search.error, { key: "components.online_lyrics.search_failed" })}</p>
              <Button variant="outline" size="sm" onClick={() => search.mutate(search.variables ?? ownTags)}>
                {t("retry")}
              </Button>
            </div>
          ) : search.isSuccess && candidates.length === 0 ? (
            <p className="text-sm text-muted-foreground">{t("no_results")}</p>
          ) : search.isSuccess ? (
            <div className="grid gap-3 sm:grid-cols-2">
              <span role="status" className="sr-only">
                {t("found", { count: candidates.length })}
              </span>
              <ul aria-label={t("results")} className="flex max-h-[18rem] flex-col gap-1 overflow-y-auto">
                {candidates.map((candidate) => (
                  <li key={candidate.id}>
                    <CandidateButton candidate={candidate} selected={candidate.id === selectedId} onSelect={() => setSelectedId(candidate.id)} />
                  </li>
                ))}
              </ul>
              <section data-zuno="online-lyrics-preview" aria-labelledby={`${hintId}-preview`} className="flex min-h-0 flex-col gap-2">
                <h3 id={`${hintId}-preview`} className="text-sm font-semibold">
                  {t("preview")}
                </h3>
                <p className="max-h-[16rem] overflow-y-auto whitespace-pre-wrap text-sm text-muted-foreground">
                  {selected === null ? t("preview_hint") : selected.instrumental ? t("instrumental_hint") : selected.preview}
                </p>
              </section>
            </div>
          ) : null}
        </div>
        <DialogFooter>
          <Button variant="outline" onClick={close}>
            {t("cancel")}
          </Button>
          <Button disabled={selected === null || selected.instrumental || apply.isPending} isLoading={apply.isPending} onClick={use}>
            {t("use")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}

function CandidateButton({ candidate, selected, onSelect }: { candidate: OnlineLyricsCandidate; selected: boolean; onSelect: () => void }) {
  const t = useTranslator("components.online_lyrics");
  const details = [candidate.artist, candidate.album, candidate.durationSecs === null ? "" : formatDuration(candidate.durationSecs * 1000)].filter((part) => part.trim() !== "");
  return (
    <button
      type="button"
      data-zuno="online-lyrics-candidate"
      aria-pressed={selected}
      onClick={onSelect}
      className={cn(
        "flex w-full flex-col items-start gap-0.5 rounded-md border border-border px-3 py-2 text-left text-sm hover:bg-accent focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring",
        selected && "border-primary bg-accent",
      )}
    >
      <span className="flex w-full items-center gap-2">
        <span className="min-w-0 flex-1 truncate font-medium">{candidate.title}</span>
        <span data-zuno-part="badge" className="shrink-0 rounded-sm bg-muted px-1.5 py-0.5 text-xs text-muted-foreground">
          {t(badgeKey(candidate))}
        </span>
      </span>
      {details.length > 0 && <span className="w-full truncate text-xs text-muted-foreground">{details.join(" · ")}</span>}
    </button>
  );
}
