// One song of the review with its candidates: each candidate's percentage, its buttons for the
// kind shown, and the comparison of the file's values with the recording's, every difference
// marked. Candidate texts come from the online service: they are drawn as text, never markup.
// A page of the review adds sixty candidates at once, so the row's fixed texts are looked up once
// for the whole list (`useRowTexts`) and handed down, rather than by each candidate and table.
import { memo, useMemo } from "react";

import { formatDuration } from "../../../i18n/formatters";
import { useTranslator, type Translate } from "../../../i18n/translate";
import { HealthBadge } from "../health-badge";
import { RowButton } from "../row-button";
import { useCandidateDecision, type Decision } from "./match-actions";
import { comparedRows, describedCandidate, matchPercent, percentTone, songDetails, type ComparedField, type ComparedRow } from "./match-rules";
import type { MatchCandidateDto, MatchReviewDto, MatchReviewKind } from "../../../ipc/generated/wire-types";

const prefix = "screens.library_health.matches";
const empty = "—";

/** The texts of a review row in the current language: the fixed ones looked up once, `t` for the rest. */
export interface RowTexts {
  t: Translate;
  untitled: string;
  candidates: string;
  field: string;
  yourFile: string;
  musicbrainz: string;
  differs: string;
  fields: Record<ComparedField, string>;
  decision: Record<Decision, string>;
}

/** The row texts for a whole list; a new set only when the language changes. */
export function useRowTexts(): RowTexts {
  const t = useTranslator(prefix);
  return useMemo(
    () => ({
      t,
      untitled: t("untitled"),
      candidates: t("candidates_label"),
      field: t("field"),
      yourFile: t("your_file"),
      musicbrainz: t("musicbrainz"),
      differs: t("differs"),
      fields: { title: t("fields.title"), artist: t("fields.artist"), album: t("fields.album"), year: t("fields.year"), length: t("fields.length") },
      decision: { accept: t("accept"), reject: t("reject"), undo: t("undo") },
    }),
    [t],
  );
}

function shown(row: ComparedRow, value: string | number | null): string {
  if (value === null) return empty;
  if (row.field === "length") return formatDuration(Number(value), { fallback: empty });
  const text = String(value);
  return text.trim() === "" ? empty : text;
}

function Comparison({ song, candidate, texts }: { song: MatchReviewDto; candidate: MatchCandidateDto; texts: RowTexts }) {
  return (
    <table className="w-full max-w-[48rem] table-fixed text-left text-xs">
      <caption className="sr-only">{texts.t("compare_caption", { title: candidate.title })}</caption>
      <thead className="text-muted-foreground">
        <tr>
          <th scope="col" className="w-24 font-normal">
            <span className="sr-only">{texts.field}</span>
          </th>
          <th scope="col" className="font-medium">
            {texts.yourFile}
          </th>
          <th scope="col" className="font-medium">
            {texts.musicbrainz}
          </th>
        </tr>
      </thead>
      <tbody>
        {comparedRows(song, candidate).map((row) => {
          const file = shown(row, row.file);
          const found = shown(row, row.candidate);
          return (
            <tr key={row.field} data-differs={row.differs || undefined} className={row.differs ? "text-warning" : undefined}>
              <th scope="row" className="py-0.5 font-normal text-muted-foreground">
                {texts.fields[row.field]}
              </th>
              <td className="truncate py-0.5" title={file}>
                {file}
              </td>
              <td className="truncate py-0.5" title={found}>
                {found}
                {row.differs && (
                  <>
                    <span aria-hidden="true"> ≠</span>
                    <span className="sr-only"> {texts.differs}</span>
                  </>
                )}
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}

interface CandidateProps {
  song: MatchReviewDto;
  candidate: MatchCandidateDto;
  kind: MatchReviewKind;
  onAnswered: () => void;
  texts: RowTexts;
}

function CandidateButtons({ kind, trackId, candidate, described, onAnswered, texts }: Omit<CandidateProps, "song"> & { trackId: number; described: string }) {
  const { busy, decide } = useCandidateDecision(trackId, candidate.mbid, onAnswered);
  const button = (decision: Decision, look: "outline" | "ghost") => (
    <RowButton look={look} data-zuno-part={`match-${decision}`} aria-label={texts.t(`${decision}_label`, { described })} disabled={busy} onClick={() => decide(decision)}>
      {texts.decision[decision]}
    </RowButton>
  );
  return (
    <div className="flex shrink-0 items-center gap-1">
      {kind === "pending" ? (
        <>
          {button("accept", "outline")}
          {button("reject", "ghost")}
        </>
      ) : (
        button("undo", "ghost")
      )}
    </div>
  );
}

function Candidate({ song, candidate, kind, onAnswered, texts }: CandidateProps) {
  const percent = matchPercent(candidate.confidence);
  const described = describedCandidate(candidate);
  return (
    <li data-zuno-part="match-candidate" data-confidence={percent ?? undefined} className="flex flex-col gap-2 rounded-md border border-border px-3 py-2">
      <div className="flex flex-wrap items-center gap-2">
        {percent !== null && (
          <span data-zuno-part="match-confidence">
            <HealthBadge tone={percentTone(percent)}>{texts.t("confidence", { percent })}</HealthBadge>
          </span>
        )}
        <span className="min-w-0 flex-1 truncate text-sm" title={described}>
          {described}
        </span>
        <CandidateButtons kind={kind} trackId={song.trackId} candidate={candidate} described={described} onAnswered={onAnswered} texts={texts} />
      </div>
      <Comparison song={song} candidate={candidate} texts={texts} />
    </li>
  );
}

export const MatchRow = memo(function MatchRow({ song, kind, onAnswered, texts }: Omit<CandidateProps, "candidate">) {
  const title = song.title.trim() === "" ? texts.untitled : song.title;
  const details = songDetails(song);
  return (
    // A list of a thousand songs: those off screen are neither laid out nor painted until scrolled to.
    <li data-zuno-part="match-row" className="flex flex-col gap-2 rounded-md border border-border bg-card p-3 text-card-foreground [contain-intrinsic-size:auto_24rem] [content-visibility:auto]">
      <div className="flex min-w-0 flex-col gap-0.5">
        <span title={title} className="truncate font-medium">
          {title}
        </span>
        {details !== "" && (
          <span title={details} className="truncate text-xs text-muted-foreground">
            {details}
          </span>
        )}
      </div>
      <ul aria-label={texts.candidates} className="flex flex-col gap-2">
        {song.candidates.map((candidate) => (
          <Candidate key={candidate.mbid} song={song} candidate={candidate} kind={kind} onAnswered={onAnswered} texts={texts} />
        ))}
      </ul>
    </li>
  );
});
