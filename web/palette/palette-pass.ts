// One pass of the palette over its providers for one query. It starts from each provider's last
// answer, shows array answers at once and promise answers when they arrive, and publishes nothing
// once its signal is aborted, so only the latest pass changes the sections.
import { uiLog } from "../ipc/ui-log";
import type { PaletteItem, PaletteProvider } from "./palette-providers";

export const queryItemLimit = 8;
export const emptyQueryItemLimit = 32;

export type PaletteAnswers = ReadonlyMap<string, readonly PaletteItem[]>;

export interface PassState {
  answers: PaletteAnswers;
  /** Some provider's promise is still outstanding. */
  busy: boolean;
}

export interface PaletteSection {
  provider: PaletteProvider;
  items: readonly PaletteItem[];
}

const cut = (items: readonly PaletteItem[], query: string) => items.slice(0, query === "" ? emptyQueryItemLimit : queryItemLimit);

function isPromise(answer: unknown): answer is Promise<readonly PaletteItem[]> {
  return typeof (answer as { then?: unknown } | null)?.then === "function";
}

/** Runs every provider for `query`; `publish` gets the state after the synchronous answers, then after each later one. */
export function runPalettePass(
  providers: readonly PaletteProvider[],
  query: string,
  signal: AbortSignal,
  previous: PaletteAnswers,
  publish: (state: PassState) => void,
): void {
  const answers = new Map<string, readonly PaletteItem[]>();
  for (const provider of providers) {
    const last = previous.get(provider.id);
    if (last) answers.set(provider.id, last);
  }
  let pending = 0;
  const failed = (provider: PaletteProvider, error: unknown) => {
    uiLog.warn(`The palette provider ${provider.id} failed:`, error);
    answers.set(provider.id, []);
  };
  const emit = () => publish({ answers: new Map(answers), busy: pending > 0 });

  for (const provider of providers) {
    let answer;
    try {
      answer = provider.getItems(query, signal);
    } catch (error) {
      failed(provider, error);
      continue;
    }
    if (!isPromise(answer)) {
      answers.set(provider.id, cut(answer, query));
      continue;
    }
    pending += 1;
    answer.then(
      (items) => {
        if (signal.aborted) return;
        pending -= 1;
        answers.set(provider.id, cut(items, query));
        emit();
      },
      (error: unknown) => {
        if (signal.aborted) return;
        pending -= 1;
        failed(provider, error);
        emit();
      },
    );
  }
  if (!signal.aborted) emit();
}

/** The sections to show: providers in order, each with at least one item. */
export function paletteSections(providers: readonly PaletteProvider[], answers: PaletteAnswers): PaletteSection[] {
  return providers.flatMap((provider) => {
    const items = answers.get(provider.id) ?? [];
    return items.length > 0 ? [{ provider, items }] : [];
  });
}
