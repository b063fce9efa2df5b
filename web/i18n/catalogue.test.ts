import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

import { loadContract } from "../test/contract";
import { buildCatalogue, catalogue, lookupText, textKeys } from "./catalogue";
import { supportedLanguages } from "./languages";

const manifest = readFileSync(fileURLToPath(new URL("./catalogue-keys.txt", import.meta.url)), "utf8")
  .split("\n")
  .filter((line) => line !== "");
const enKeys = textKeys(catalogue.en).sort();

const placeholders = (text: string) =>
  [...text.matchAll(/\{\{\s*([^{}\s,]+)\s*(?:,\s*([^{}\s]+)\s*)?\}\}/g)].map((m) => `${m[1]}${m[2] ? `,${m[2]}` : ""}`).sort();

/** Plural families of the manifest: a base with an `_other` form, and every form it lists. */
function families(keys: readonly string[]): Map<string, string[]> {
  const found = new Map<string, string[]>();
  const all = new Set(keys);
  for (const key of keys) {
    const match = /^(.*)_(zero|one|other)$/.exec(key);
    if (!match || !all.has(`${match[1]}_other`)) continue;
    const base = match[1] as string;
    found.set(base, [...(found.get(base) ?? []), key]);
  }
  return found;
}

describe("the key manifest", () => {
  it("lists 2,941 distinct keys, with 131 plural families of which three have a zero form", () => {
    expect(new Set(manifest).size).toBe(manifest.length);
    expect(manifest.length).toBe(2941);
    const plural = families(manifest);
    expect(plural.size).toBe(131);
    expect([...plural].filter(([, forms]) => forms.length === 3).map(([base]) => base).sort()).toEqual([
      "components.online_settings.cache.cleared",
      "components.online_settings.cache.size",
      "screens.library_health.matches.state_idle",
    ]);
    // Keys that end in _one without being plural forms.
    expect(plural.has("components.player_bar.repeat_mode")).toBe(false);
  });
});

describe("the catalogue", () => {
  // The whole catalogue: a key missing from one language, or one the list does not know, is named here.
  it.each(supportedLanguages)("%s holds exactly the manifest's 2,941 keys, every text non-empty", (language) => {
    const tree = catalogue[language];
    const held = new Set(textKeys(tree));
    const listed = new Set(manifest);
    expect({ missing: manifest.filter((key) => !held.has(key)), unlisted: [...held].filter((key) => !listed.has(key)) }).toEqual({ missing: [], unlisted: [] });
    expect(manifest.filter((key) => (lookupText(tree, key) ?? "").trim() === "")).toEqual([]);
  });

  it("uses the same placeholders in both languages; a _one form may leave its count out", () => {
    for (const key of enKeys) {
      const en = placeholders(lookupText(catalogue.en, key) ?? "");
      const pt = placeholders(lookupText(catalogue["pt-BR"], key) ?? "");
      if (key.endsWith("_one")) {
        const withoutCount = (list: string[]) => list.filter((p) => !p.startsWith("count"));
        expect(withoutCount(pt), key).toEqual(withoutCount(en));
      } else {
        expect(pt, key).toEqual(en);
      }
    }
  });

  it("holds only manifest keys, and every plural family it starts is complete", () => {
    const listed = new Set(manifest);
    expect(enKeys.filter((key) => !listed.has(key))).toEqual([]);
    const present = new Set(enKeys);
    for (const [base, forms] of families(manifest)) {
      if (forms.some((form) => present.has(form))) {
        expect(forms.filter((form) => !present.has(form)), base).toEqual([]);
      }
    }
  });

  it("has a text for exactly the core's error codes", () => {
    const codes = enKeys.filter((key) => key.startsWith("errors.")).map((key) => key.slice("errors.".length));
    expect(codes).toEqual([...loadContract().errorCodes].sort());
  });

  it.each<[string, string, string | undefined]>([
    ["common.ui.notifications", "Notifications", "Notificações"],
    ["common.ui.dismiss", "Dismiss", "Fechar"],
    ["common.ui.optional", "(optional)", "(opcional)"],
    ["common.ui.close", "Close", "Fechar"],
    ["common.ui.clear", "Clear", "Limpar"],
    ["common.ui.select_placeholder", "Select…", "Selecionar…"],
    ["common.ui.error_title", "Something went wrong", "Algo deu errado"],
    ["common.ui.retry", "Try again", "Tentar novamente"],
    ["common.ui.loading", "Loading", "Carregando"],
    ["common.ui.no_options", "No options", "Nenhuma opção"],
    ["lib.query_client.operation_error", "Error performing operation", "Erro ao executar a operação"],
    ["lib.query_client.load_error", "Error loading data", "Erro ao carregar os dados"],
    ["stores.player_store.shuffle_not_found", "No music found for shuffle: {{mode}}. The history might be empty.", "Nenhuma faixa encontrada para o modo aleatório: {{mode}}. O histórico pode estar vazio."],
    ["stores.player_store.shuffle_fallback_warning", "Not enough history. Using standard shuffle.", "Histórico insuficiente. Usando o modo aleatório padrão."],
    ["stores.player_store.session_restore_skipped_one", "One track from your last session is no longer available and was skipped.", "Uma faixa da sua última sessão não está mais disponível e foi ignorada."],
    ["stores.player_store.session_restore_skipped_other", "{{count}} tracks from your last session are no longer available and were skipped.", "{{count}} faixas da sua última sessão não estão mais disponíveis e foram ignoradas."],
    ["stores.library_store.select_folder_failed", "Failed to select library folder.", "Não foi possível selecionar a pasta da biblioteca."],
    ["constants.error.generic_error_message", "An error occurred. Please try again.", "Ocorreu um erro. Tente novamente."],
    ["components.command_palette.songs_item_one", "{{count, number}} song", "{{count, number}} música"],
    ["components.command_palette.songs_item_other", "{{count, number}} songs", "{{count, number}} músicas"],
    ["components.online_settings.cache.size_zero", "Nothing saved yet", "Nada salvo ainda"],
    ["components.online_settings.cache.size_one", "{{entries}} saved answer, {{size}}", "{{entries}} resposta salva, {{size}}"],
    ["components.online_settings.cache.size_other", "{{entries}} saved answers, {{size}}", "{{entries}} respostas salvas, {{size}}"],
    ["screens.album_detail.truncated_one", "Showing the first {{count, number}} song of this album.", "Mostrando a primeira música deste álbum."],
    ["screens.album_detail.truncated_other", "Showing the first {{count, number}} songs of this album.", "Mostrando as primeiras {{count, number}} músicas deste álbum."],
    ["components.track_actions.rated_one", "Rated {{stars}} star", "Nota {{stars}} estrela"],
    ["components.album_tile.open", "Open {{name}} by {{artist}}", "Abrir {{name}} de {{artist}}"],
    ["components.album_tile.failed_play", "Couldn't start playback.", "Não foi possível iniciar a reprodução."],
    ["components.artist_tile.counts", "{{albums}} · {{tracks}}", "{{albums}} · {{tracks}}"],
    ["components.artist_tile.tracks_other", "{{count, number}} songs", "{{count, number}} músicas"],
    ["screens.home.greeting.night", "Still up?", "Ainda acordado?"],
    ["screens.home.stats_hours_other", "{{count, number}} hours", "{{count, number}} horas"],
    ["screens.home.all_hidden_hint", "Turn some back on in Settings → Appearance → Layout.", "Reative algumas em Configurações → Aparência → Layout."],
    ["components.track_actions.rated_other", "Rated {{stars}} stars", "Nota {{stars}} estrelas"],
    ["components.error_feedback.blocking_title", "Zuno hit a serious problem", undefined],
    ["screens.queue.section.history", "History · {{count}}", undefined],
    ["components.dnd.failed", "Couldn't finish the drop.", "Não foi possível concluir a ação de soltar."],
    ["components.dnd.kind_tracks_other", "{{count, number}} tracks", "{{count, number}} faixas"],
    ["errors.AUDIO_UNPLAYABLE_STREAK", "Playback stopped because several files in a row couldn't be played.", "A reprodução parou porque vários arquivos seguidos não puderam ser tocados."],
    ["errors.AUDIO_DEVICE_NOT_FOUND", "No audio output device was found. Check that your speakers or headphones are connected.", "Nenhum dispositivo de saída de áudio foi encontrado. Verifique se os alto-falantes ou fones de ouvido estão conectados."],
    ["errors.QUEUE_CANNOT_REMOVE_CURRENT", "The track that is playing can't be removed from the queue.", "A faixa que está tocando não pode ser removida da fila."],
    ["errors.PLAYLIST_FOLDER_TOO_DEEP", "Folders can be nested three levels deep at most.", "As pastas podem ter no máximo três níveis."],
    ["errors.LYRICS_FILE_INVALID", "Couldn't read this file. Lyrics must be a UTF-8 text file (.lrc or .txt) under 1 MB.", "Não foi possível ler este arquivo. A letra deve ser um arquivo de texto UTF-8 (.lrc ou .txt) com menos de 1 MB."],
    ["errors.USER_CSS_TOO_LARGE", "Your CSS is larger than the 512 KB limit.", "O seu CSS ultrapassa o limite de 512 KB."],
    ["errors.ONLINE_DISABLED", "Online features are turned off. Turn them on in Settings → Online.", "Os recursos online estão desativados. Ative em Configurações → Online."],
    ["errors.SETTINGS_INVALID_VALUE", "One of the settings has an invalid value.", "Uma das configurações tem um valor inválido."],
    ["errors.IPC_INVALID_ARGUMENT", "The request was not valid.", "A solicitação não era válida."],
    ["errors.THEME_BUNDLED_PROTECTED", "Themes that come with Zuno can't be deleted. Duplicate one to make your own.", "Os temas que vêm com o Zuno não podem ser excluídos. Duplique um para criar o seu."],
    ["errors.UPDATE_SIGNATURE_INVALID", "The update isn't signed by Pelmark, so Zuno ignored it.", "A atualização não está assinada pela Pelmark, então o Zuno a ignorou."],
    ["errors.METADATA_OVERRIDE_INVALID", "One of the values can't be used. Check the title, the numbers and the lengths.", "Um dos valores não pode ser usado. Confira o título, os números e os tamanhos."],
    ["errors.QUEUE_FULL", "The queue is full.", undefined],
    ["errors.DB_FTS_TRIGGER_FAILED", "Couldn't prepare the search index.", undefined],
    ["errors.LOG_DIR_GRASP", "Zuno couldn't prepare its data folders. Check that your user folder is writable and the disk isn't full.", undefined],
    ["errors.SERVER_SHUTDOWN_ERROR", "Zuno's internal media server had a problem. Restart the app.", undefined],
  ])("%s reads as quoted", (key, en, pt) => {
    expect(lookupText(catalogue.en, key)).toBe(en);
    if (pt !== undefined) expect(lookupText(catalogue["pt-BR"], key)).toBe(pt);
  });

  it("gives codes that share an English text one text in each language", () => {
    const shared = (prefix: string) => enKeys.filter((key) => key.startsWith(prefix));
    const groups = [shared("errors.DB_FIND_").concat("errors.DB_TRACK_COUNT_FAILED"), shared("errors.DB_FTS_"), shared("errors.SERVER_")];
    expect(groups.map((group) => group.length)).toEqual([10, 6, 3]);
    for (const group of groups) {
      for (const tree of [catalogue.en, catalogue["pt-BR"]]) {
        expect(new Set(group.map((key) => lookupText(tree, key))).size, group[0]).toBe(1);
      }
    }
    expect(lookupText(catalogue.en, "errors.DB_FIND_TRACK_BY_ID_FAILED")).toBe("Couldn't read tracks from the library.");
  });
});

describe("building the catalogue from its files", () => {
  it("places each file's texts under the prefix its name gives", () => {
    const built = buildCatalogue({
      "./catalogue/en/components.player_bar.json": { seek_label: "Seek" },
      "./catalogue/en/components.volume_control.json": { volume_label: "Volume" },
      "./catalogue/pt-BR/common.json": { ui: { close: "Fechar" } },
    });
    expect(textKeys(built.en)).toEqual(["components.player_bar.seek_label", "components.volume_control.volume_label"]);
    expect(lookupText(built["pt-BR"], "common.ui.close")).toBe("Fechar");
  });

  it.each<[string, Record<string, Record<string, unknown>>]>([
    ["a key defined by two files", { "./catalogue/en/common.json": { ui: { close: "a" } }, "./catalogue/en/common.ui.json": { close: "b" } }],
    ["a language the page does not speak", { "./catalogue/fr/common.json": { ui: { close: "Fermer" } } }],
    ["a prefix that runs through a text", { "./catalogue/en/common.json": { ui: "x" }, "./catalogue/en/common.ui.json": { close: "b" } }],
  ])("refuses %s", (_reason, files) => {
    expect(() => buildCatalogue(files as never)).toThrow();
  });
});
