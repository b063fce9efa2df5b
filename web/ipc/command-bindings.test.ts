import { describe, expect, it, vi } from "vitest";

import { loadContract } from "../test/contract";
import { labelHandlers } from "../test/fake-core/labels";
import { metadataOverrideHandlers } from "../test/fake-core/metadata-overrides";
import { fakeTrackLyrics } from "../test/fake-core/lyrics";
import { fakeCoverCandidate, onlineInfoHandlers } from "../test/fake-core/online-info";
import { defaultFakeState, recordSamples } from "../test/fake-core/records";
import { timeMachineReport } from "../test/fake-core/time-machine";
import { commandBindings } from "./generated/command-bindings";
import { eventNames } from "./generated/events";
import type {
  ArtistInfoDto,
  CoverFindDto,
  EnrichStatusDto,
  HistoryPageDto,
  LyricsSearchDto,
  MatchReviewDto,
  MatchStatusDto,
  OnlineLyricsCandidate,
  OnlineLyricsOutcome,
  OnlineStatusDto,
  RestoreChoiceDto,
  UpdateStatusDto,
  UserLyricsLine,
} from "./generated/wire-types";

const sent: { command: string; args: Record<string, unknown> }[] = [];
vi.mock("./bridge.js", () => ({
  invoke: (command: string, args: Record<string, unknown>) => {
    sent.push({ command, args });
    return Promise.resolve(null);
  },
}));

const camel = (name: string) => name.replace(/_([a-z0-9])/g, (_, c: string) => c.toUpperCase());

describe("the command bindings", () => {
  it("hold one method per command of the contract, its parameters the command's keys in order", () => {
    const commands = loadContract().commands;
    expect(commands).toHaveLength(186);
    expect(Object.keys(commandBindings).sort()).toEqual(commands.map((c) => camel(c.name)).sort());
    for (const { name, args } of commands) {
      sent.length = 0;
      const method = (commandBindings as unknown as Record<string, (...values: unknown[]) => Promise<unknown>>)[camel(name)]!;
      expect(method.length, name).toBe(args.length);
      void method(...args.map((_, index) => `value ${index}`));
      expect(sent, name).toEqual([{ command: name, args: Object.fromEntries(args.map((arg, index) => [arg, `value ${index}`])) }]);
      expect(Object.keys(sent[0]!.args), name).toEqual(args);
    }
  });

  it.each<[string, () => Promise<unknown>, string, Record<string, unknown>]>([
    ["seekTo sends positionMs alone", () => commandBindings.seekTo(1000), "seek_to", { positionMs: 1000 }],
    ["playQueue sends its three keys, undefined ones included", () => commandBindings.playQueue([1, 2], 0, undefined), "play_queue", { trackIds: [1, 2], startIndex: 0, source: undefined }],
    ["getSettings sends an empty object", () => commandBindings.getSettings(), "get_settings", {}],
  ])("%s and adds no default", (_why, call, command, args) => {
    sent.length = 0;
    void call();
    expect(sent).toEqual([{ command, args }]);
    expect(Object.keys(sent[0]!.args)).toEqual(Object.keys(args));
  });
});

describe("the generated events", () => {
  it("name every event of the contract, in byte order", () => {
    const names = [...loadContract().events].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
    expect([...eventNames]).toEqual(names);
  });
});

describe("the wire types against the contract's samples", () => {
  it("the fake core's records carry exactly the sampled keys", () => {
    const samples = loadContract().records as Record<
      string,
      Record<string, unknown> | Record<string, unknown>[] | string[]
    >;
    const state = defaultFakeState();
    state.trackLibrary.count = 2;
    const label = labelHandlers.label_create!(state, { name: "Sample", color: "red" }) as { id: number };
    labelHandlers.label_assign!(state, { target: "track", ids: [1], add: [label.id], remove: [] });
    const [usage] = labelHandlers.label_usage!(state, { target: "track", ids: [1] }) as object[];
    const [fieldState] = metadataOverrideHandlers.metadata_override_state!(state, { ids: [1, 2] }) as object[];
    const ours: Record<string, object> = {
      AppInfoDto: state.appInfo,
      EngineStateDTO: state.engineState,
      AudioDeviceDto: state.devices[0]!,
      QueueState: state.queueState,
      TimersState: state.timersState,
      LabelUsageDto: usage!,
      MetadataFieldStateDto: fieldState!,
      TrackLyrics: fakeTrackLyrics(state, 1),
      AlbumRowDto: recordSamples.AlbumRowDto(state),
      ArtistRowDto: recordSamples.ArtistRowDto(state),
      AlbumPageDetailDto: recordSamples.AlbumPageDetailDto(state),
      ArtistPageDetailDto: recordSamples.ArtistPageDetailDto(state),
      HomeSectionsDto: recordSamples.HomeSectionsDto(state),
      PlaylistDto: recordSamples.PlaylistDto(),
      PlaylistFolderDto: recordSamples.PlaylistFolderDto()!,
      PlaylistItemsPageDto: recordSamples.PlaylistItemsPageDto(),
      AddResultDto: recordSamples.AddResultDto(),
      PlaylistImportPreviewDto: recordSamples.PlaylistImportPreviewDto(),
      PlaylistImportResultDto: recordSamples.PlaylistImportResultDto(),
      BackupInfoDto: recordSamples.BackupInfoDto(state),
      BackupPreviewDto: recordSamples.BackupPreviewDto(),
      // What the page sends, not an answer: the restore dialog's choice.
      RestoreChoiceDto: {
        likes: false,
        ratings: false,
        overrides: false,
        labels: false,
        playlists: false,
        history: false,
        settings: false,
        themes: false,
      } satisfies RestoreChoiceDto,
      RestoreReportDto: recordSamples.RestoreReportDto(),
      // No screen reads the history yet: the record's keys as its type gives them.
      HistoryPageDto: { events: [], tracks: [], next: null } satisfies HistoryPageDto,
      TimeMachineReportDto: (() => {
        const s = defaultFakeState();
        s.trackLibrary.count = 1;
        s.history.plays = [{ trackId: 1, startedAt: Date.UTC(2024, 0, 1, 12), playedMs: 200_000 }];
        return timeMachineReport(s, null, null, Date.UTC(2024, 0, 2));
      })(),
      // No screen searches lyrics yet: the answer's keys as its type gives them.
      LyricsSearchDto: { enabled: false, pending: 0, hits: [] } satisfies LyricsSearchDto,
      // No screen shows the online status yet: the answer's keys as its type gives them.
      OnlineStatusDto: { enabled: false, offline: false, cacheEntries: 0, cacheBytes: 0 } satisfies OnlineStatusDto,
      // No screen shows the matching card yet: the status's keys as its type gives them.
      MatchStatusDto: {
        available: false,
        running: false,
        run: { examined: 0, accepted: 0, review: 0, none: 0, failed: 0, stopped: null },
        pending: 0,
        accepted: 0,
        auto: 0,
        untried: 0,
      } satisfies MatchStatusDto,
      // No screen shows the review list yet: one track's keys as its type gives them.
      MatchReviewDto: {
        trackId: 1,
        title: "",
        artist: "",
        album: "",
        year: null,
        trackNo: null,
        trackTotal: null,
        durationMs: 0,
        candidates: [],
      } satisfies MatchReviewDto,
      ArtistInfoDto: onlineInfoHandlers.artist_info_get!(state, { artistId: 1 }),
      // What the page sends, not an answer: one editor row.
      UserLyricsLine: { startMs: null, text: "" } satisfies UserLyricsLine,
      // No screen searches lyrics online yet: one result's keys as its type gives them.
      OnlineLyricsCandidate: {
        id: 1,
        title: "",
        artist: "",
        album: "",
        durationSecs: null,
        synced: false,
        instrumental: false,
        preview: "",
      } satisfies OnlineLyricsCandidate,
      // No screen shows the updater yet: the status's keys as its type gives them.
      UpdateStatusDto: {
        currentVersion: "",
        install: "other",
        enabled: false,
        canInstall: false,
        phase: "idle",
        available: null,
        received: 0,
        error: null,
        checkedAt: null,
      } satisfies UpdateStatusDto,
      CoverOptionsDto: onlineInfoHandlers.cover_options!(state, { albumId: 1 }),
      CoverFindDto: { lookup: "found", candidates: [fakeCoverCandidate("1", ["Front"])] } satisfies CoverFindDto,
      ThemeCatalog: recordSamples.ThemeCatalog(state),
      UserCssSnapshot: recordSamples.UserCssSnapshot(state),
      UserCssFile: recordSamples.UserCssFile(),
      CoverAccentDto: recordSamples.CoverAccentDto(),
      // No screen shows the background lookups' status yet: its keys as its type gives them.
      EnrichStatusDto: {
        phase: "off",
        enabled: false,
        idleOnly: true,
        current: null,
        features: [],
      } satisfies EnrichStatusDto,
    };
    for (const [name, sampled] of Object.entries(samples)) {
      // A record sampled in several shapes is a list of samples with one key set.
      for (const sample of Array.isArray(sampled) ? sampled : [sampled]) {
        // A choice without payloads is sampled by its names, which have no keys.
        if (typeof sample === "string") continue;
        expect(Object.keys(ours[name] ?? {}).sort(), name).toEqual(Object.keys(sample).sort());
      }
    }
    // The outcomes of an online lyrics lookup, each under the name its type gives it.
    const outcomes: OnlineLyricsOutcome[] = ["saved", "notFound", "notNeeded", "off"];
    expect(samples.OnlineLyricsOutcome).toEqual(outcomes);
    // A picture of the archive, as the fake core scripts one.
    const [withPictures] = samples.CoverFindDto as unknown as CoverFindDto[];
    expect(Object.keys(fakeCoverCandidate("1", ["Front"])).sort()).toEqual(Object.keys(withPictures!.candidates[0]!).sort());
    // Every state of an artist's online information, as the page receives it.
    const artistInfo = samples.ArtistInfoDto as unknown as ArtistInfoDto[];
    expect(artistInfo.map((info) => info.state)).toEqual(["noMatch", "off", "pending", "hidden", "ready", "empty"]);
    expect(artistInfo[4]).toEqual({
      state: "ready",
      bio: { text: "Ana Varela is a singer.\n\nShe writes her songs.", lang: "en", title: "Ana Varela" },
      photo: {
        hash: "4f0c2a9d1e7b3c5a8d6e0f1a2b3c4d5e.jpg",
        file: "Ana Varela 2019.jpg",
        credit: "Photo Person",
        license: "CC BY-SA 4.0",
      },
      matchedName: "Ana Varela",
      needsFetch: false,
      online: true,
    } satisfies ArtistInfoDto);
    // Home's entries to pick up again carry their kind beside the row's own keys.
    const home = samples.HomeSectionsDto as { continueListening: Record<string, unknown>[] };
    expect(home.continueListening.map((entry) => Object.keys(entry).sort())).toEqual([
      [...Object.keys(recordSamples.AlbumRowDto(state)), "kind"].sort(),
      [...Object.keys(recordSamples.ArtistRowDto(state)), "kind"].sort(),
    ]);
  });
});
