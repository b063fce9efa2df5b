// The artist page's About section: a short biography and a credited picture that the core looked
// up online, when the user allows it. The stored information is a query of `artist_info_get`
// only; the lookup (`artist_info_fetch`) is sent from an effect once per artist id while the page
// is open, because its own `library:changed` reads the information again, and a lookup made as a
// query would run after every such read. Its answer, and those of hiding and showing, replace the
// cached information at once. Everything shown comes from outside services and stays plain text;
// the picture is drawn from the program's own cover address by its hash.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, useId, useRef, useState, type RefObject } from "react";

import { useTranslator, type Translate } from "../i18n/translate";
import { presentError } from "../ipc/present-error";
import { queryKeys } from "../ipc/query-keys";
import { Button } from "../ui/button";
import { Cover } from "../ui/cover";
import { Skeleton } from "../ui/skeleton";
import { aboutView, bioCredit, bioParagraphs, bioStartsFolded, photoCredit, shownMatchedName, type AboutView } from "./artist-about-model";
import { artistInfoApi } from "./artist-info-api";
import type { ArtistInfoDto } from "../ipc/generated/wire-types";

const prefix = "screens.artist_detail.about";

function artistInfoOptions(artistId: number) {
  return { queryKey: queryKeys.artists.info(artistId), queryFn: () => artistInfoApi.get(artistId) };
}

/** What the open artist screen remembers of its lookups: the ids asked, and those that failed. */
export interface ArtistLookups {
  asked: RefObject<Set<number>>;
  failed: ReadonlySet<number>;
  setFailed: (artistId: number, failed: boolean) => void;
}

export function useArtistLookups(): ArtistLookups {
  const asked = useRef(new Set<number>());
  const [failed, setFailedIds] = useState<ReadonlySet<number>>(() => new Set());
  const setFailed = (artistId: number, value: boolean) =>
    setFailedIds((before) => {
      if (before.has(artistId) === value) return before;
      const next = new Set(before);
      if (value) next.add(artistId);
      else next.delete(artistId);
      return next;
    });
  return { asked, failed, setFailed };
}

// A lookup on its own ("lookup") or asked for by "Look up again" ("relookup").
type Running = "lookup" | "relookup" | "hide" | "show";

export interface ArtistAboutProps {
  artistId: number;
  /** The artist's name in the library, for the matched-name check. */
  libraryName: string;
  /** The name shown on the page, for the picture's text. */
  shownName: string;
  lookups: ArtistLookups;
}

export function ArtistAbout({ artistId, libraryName, shownName, lookups }: ArtistAboutProps) {
  const t = useTranslator(prefix);
  const pageT = useTranslator("screens.artist_detail");
  const client = useQueryClient();
  const info = useQuery(artistInfoOptions(artistId));
  const [running, setRunning] = useState<{ id: number; what: Running } | null>(null);
  const runningRef = useRef(running);
  const heading = useRef<HTMLHeadingElement>(null);
  const focusHeading = useRef(false);
  const headingId = useId();
  const mine = running?.id === artistId ? running.what : null;

  const begin = (what: Running) => {
    if (runningRef.current?.id === artistId) return false;
    runningRef.current = { id: artistId, what };
    setRunning(runningRef.current);
    return true;
  };
  const end = () => {
    runningRef.current = null;
    setRunning(null);
  };
  const store = async (answer: ArtistInfoDto) => {
    const key = queryKeys.artists.info(artistId);
    // A read begun before the change must not put the old state back.
    await client.cancelQueries({ queryKey: key, exact: true });
    client.setQueryData(key, answer);
  };

  const lookUp = async (force: boolean) => {
    if (!begin(force ? "relookup" : "lookup")) return;
    try {
      await store(await artistInfoApi.fetch(artistId, force));
      lookups.setFailed(artistId, false);
    } catch (error) {
      presentError(error, { key: `${prefix}.failed` });
      lookups.setFailed(artistId, true);
    } finally {
      if (force) focusHeading.current = true;
      end();
    }
  };

  const setHidden = async (hidden: boolean) => {
    if (!begin(hidden ? "hide" : "show")) return;
    try {
      await store(await artistInfoApi.setHidden(artistId, hidden));
    } catch (error) {
      presentError(error, { key: `${prefix}.${hidden ? "hide_failed" : "show_failed"}` });
    } finally {
      focusHeading.current = true;
      end();
    }
  };

  // The automatic lookup: once per artist id while the screen is open, not a query.
  const needsFetch = info.data?.needsFetch === true;
  useEffect(() => {
    if (!needsFetch || lookups.asked.current.has(artistId)) return;
    lookups.asked.current.add(artistId);
    void lookUp(false);
    // Only a new id or a new need starts it; the asked ids keep it to one per id.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [artistId, needsFetch]);

  // After hiding, showing or a requested lookup the heading takes focus, once it is drawn.
  useEffect(() => {
    if (!focusHeading.current || mine !== null) return;
    focusHeading.current = false;
    heading.current?.focus();
  });

  const view = aboutView({
    info: info.data,
    reading: info.isPending && info.fetchStatus === "fetching",
    readFailed: info.isError,
    lookingUp: mine === "lookup" || mine === "relookup",
    lookupFailed: lookups.failed.has(artistId),
  });
  if (view.kind === "none") return null;
  const busy = info.isPending || mine === "lookup" || mine === "relookup";

  return (
    <section data-zuno-part="artist-about" aria-labelledby={headingId} aria-busy={busy} className="flex max-w-3xl flex-col gap-3">
      <h2 ref={heading} id={headingId} tabIndex={-1} data-zuno-part="heading" className="font-display text-xl font-semibold focus:outline-none">
        {t("heading")}
      </h2>
      <div aria-live="polite" className="flex flex-col gap-3">
        <AboutContent
          view={view}
          t={t}
          pictureAlt={pageT("picture_alt", { name: shownName })}
          shownName={shownName}
          libraryName={libraryName}
          running={mine}
          onRetryRead={() => void info.refetch()}
          retrying={info.isFetching}
          onLookUp={() => void lookUp(true)}
          onHide={() => void setHidden(true)}
          onShow={() => void setHidden(false)}
        />
      </div>
    </section>
  );
}

interface ContentProps {
  view: AboutView;
  t: Translate;
  pictureAlt: string;
  shownName: string;
  libraryName: string;
  running: Running | null;
  retrying: boolean;
  onRetryRead: () => void;
  onLookUp: () => void;
  onHide: () => void;
  onShow: () => void;
}

function Note({ text }: { text: string }) {
  return (
    <p data-zuno-part="artist-about-note" className="text-sm text-muted-foreground">
      {text}
    </p>
  );
}

function AboutContent({ view, t, pictureAlt, shownName, libraryName, running, retrying, onRetryRead, onLookUp, onHide, onShow }: ContentProps) {
  const lookUpAgain = (
    <Button variant="outline" size="sm" className="w-fit" disabled={running === "lookup" || running === "relookup"} onClick={onLookUp}>
      {t("look_up_again")}
    </Button>
  );
  switch (view.kind) {
    case "none":
      return null;
    case "placeholder":
      return (
        <>
          <div data-zuno-part="placeholder" className="flex flex-col gap-2">
            <span role="status" className="sr-only">
              {t("looking_up")}
            </span>
            <Skeleton shape="text" />
            <Skeleton shape="text" />
            <Skeleton shape="text" width="60%" />
          </div>
          {/* The button pressed stays where it was, marked disabled, until its lookup answers. */}
          {running === "relookup" && lookUpAgain}
        </>
      );
    case "readFailed":
      return (
        <>
          <Note text={t("read_failed")} />
          <Button variant="outline" size="sm" className="w-fit" disabled={retrying} onClick={onRetryRead}>
            {t("try_again")}
          </Button>
        </>
      );
    case "lookupFailed":
      return (
        <>
          <Note text={t("failed")} />
          {lookUpAgain}
        </>
      );
    case "noMatch":
      return <Note text={t("no_match")} />;
    case "hidden":
      return (
        <>
          <Note text={t("hidden")} />
          <Button variant="outline" size="sm" className="w-fit" disabled={running === "hide" || running === "show"} onClick={onShow}>
            {t("show")}
          </Button>
        </>
      );
    case "empty":
      return (
        <>
          <Note text={t("empty")} />
          {view.lookUpAgain && lookUpAgain}
        </>
      );
    case "ready":
      return <ReadyContent info={view.info} t={t} pictureAlt={pictureAlt} shownName={shownName} libraryName={libraryName} hiding={running === "hide" || running === "show"} onHide={onHide} />;
  }
}

interface ReadyProps {
  info: ArtistInfoDto;
  t: Translate;
  pictureAlt: string;
  shownName: string;
  libraryName: string;
  hiding: boolean;
  onHide: () => void;
}

function ReadyContent({ info, t, pictureAlt, shownName, libraryName, hiding, onHide }: ReadyProps) {
  const matched = shownMatchedName(info.matchedName, libraryName);
  return (
    <>
      <div className="flex flex-wrap items-start gap-5">
        {info.photo && <Cover hash={info.photo.hash} name={shownName} size="lg" pixels={160} shape="round" alt={pictureAlt} />}
        {info.bio && <Biography text={info.bio.text} lang={info.bio.lang} t={t} />}
      </div>
      <div data-zuno-part="artist-about-credits" className="flex flex-col gap-0.5 text-xs text-muted-foreground">
        {info.bio && <p>{bioCredit(info.bio, t)}</p>}
        {info.photo && <p>{photoCredit(info.photo, t)}</p>}
        {matched !== null && <p>{t("matched_name", { name: matched })}</p>}
      </div>
      <Button variant="ghost" size="sm" className="w-fit" disabled={hiding} onClick={onHide}>
        {t("hide")}
      </Button>
    </>
  );
}

function Biography({ text, lang, t }: { text: string; lang: string; t: Translate }) {
  const paragraphs = bioParagraphs(text);
  const foldable = bioStartsFolded(text);
  const [open, setOpen] = useState(false);
  const bioId = useId();
  const shown = foldable && !open ? paragraphs.slice(0, 1) : paragraphs;
  return (
    <div className="flex min-w-0 flex-1 flex-col gap-2">
      <div id={bioId} data-zuno-part="artist-about-bio" lang={lang} className="flex flex-col gap-2 text-sm leading-relaxed">
        {shown.map((paragraph, i) => (
          <p key={i} className={foldable && !open ? "line-clamp-6" : undefined}>
            {paragraph}
          </p>
        ))}
      </div>
      {foldable && (
        <Button variant="link" size="sm" className="h-auto w-fit px-0" data-zuno-part="show-more" aria-expanded={open} aria-controls={bioId} onClick={() => setOpen(!open)}>
          {open ? t("read_less") : t("read_more")}
        </Button>
      )}
    </div>
  );
}
