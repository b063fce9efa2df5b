// A whole session of a new user with online access off, as it starts: the program and its web
// view's processes hold no internet socket but the driver's own link (the loopback port it
// hands the program in WEBKIT_INSPECTOR_SERVER), sampled all along: at start, through a scan
// of the fixture files, playback, the screens, every online command (each answers off or
// false), settings changes that leave the master switch off, safe mode entered and left, and
// shutdown. The log is checked after every test.
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { addFixtureLibrary } from "./support/library.js";
import { element, invoke, waitForRender } from "./support/page.js";
import { endProgram, startProgram } from "./support/program.js";
import { environmentOf, waitFor } from "./support/processes.js";
import { internetSockets } from "./support/sockets.js";
import { programSuite } from "./support/suite.js";

const allTracks = {
  filter: {
    text: null, rootId: null, folder: null, genre: null, yearMin: null, yearMax: null,
    liked: false, lossless: false, ratingMin: null, labelIds: [], missing: "hide",
  },
  sort: "album",
  dir: "asc",
  offset: 0,
  limit: 1000,
};

describe("a session with online access off", () => {
  const suite = programSuite("online-off");
  const { profile } = suite;
  const page = () => suite.page();
  /** @type {number} */
  let driverPort = 0;
  /** @type {Array<{ step: string, sockets: object[] }>} */
  const strays = [];
  let samples = 0;
  /** @type {ReturnType<typeof setInterval> | undefined} */
  let sampler;

  // Every socket but the driver's link, with the step it was seen in.
  const sample = (step) => {
    if (!suite.run) return;
    samples += 1;
    const others = internetSockets(suite.run.pid).filter(
      (socket) => socket.localPort !== driverPort && socket.remotePort !== driverPort,
    );
    if (others.length > 0) strays.push({ step, sockets: others });
  };
  let step = "start";
  /** @type {number[]} */
  let trackIds = [];

  beforeAll(async () => {
    suite.run = await startProgram(profile, suite.started());
    const inspector = environmentOf(suite.run.pid).WEBKIT_INSPECTOR_SERVER ?? "";
    driverPort = Number(/:(\d+)$/.exec(inspector)?.[1] ?? 0);
    sampler = setInterval(() => sample(step), 100);
    await waitForRender(page(), "the first page to render");
    sample("first page");
  }, 120_000);

  afterAll(() => clearInterval(sampler));

  it("knows the driver's link: the one allowed socket", () => {
    expect(driverPort).toBeGreaterThan(0);
    const links = internetSockets(suite.run?.pid ?? 0).filter(
      (socket) => socket.localPort === driverPort || socket.remotePort === driverPort,
    );
    expect(links.length).toBeGreaterThan(0);
  });

  it("scans the fixture library and plays it", async () => {
    step = "scan";
    await addFixtureLibrary(profile, page());
    step = "playback";
    const client = page();
    const ids = await waitFor(
      async () => {
        const found = await invoke(client, "tracks_ids", { args: allTracks });
        return found.length > 0 ? found : null;
      },
      60_000,
      "the scan to list the fixture files",
      500,
    );
    trackIds = ids;
    await invoke(client, "play_queue", { trackIds: ids, startIndex: 0, source: { kind: "tracks", id: null, label: "" } });
    await waitFor(async () => (await invoke(client, "get_audio_state")).status === "playing", 15_000, "playing");
    sample("playing");
  }, 120_000);

  it("goes through the screens", async () => {
    step = "screens";
    const client = page();
    await client.elementClick(await element(client, '[data-zuno="top-bar"] button[aria-label="Settings"]'));
    await element(client, '[data-zuno="settings"] #setting-language');
    sample("settings screen");
    await client.back();
    await waitForRender(client, "the screen before settings");
    sample("back from settings");
  });

  it("answers every online command off, false or switched off", async () => {
    step = "online commands";
    const client = page();
    expect(await invoke(client, "online_status")).toEqual({ enabled: false, offline: false, cacheEntries: 0, cacheBytes: 0 });
    expect(await invoke(client, "online_clear_cache")).toBe(0);
    // The user says no to the native confirmation; background lookups need online access first.
    profile.answerDialogs(["cancel"]);
    expect(await invoke(client, "online_enable")).toBe(false);
    expect(await invoke(client, "online_enable_background")).toBe(false);
    expect(await invoke(client, "online_enable")).toBe(false); // the quiet minute after the no
    const settings = await invoke(client, "get_settings");
    await expect(
      invoke(client, "update_settings", { update: { group: "online", value: { ...settings.online, enabled: true } } }),
    ).rejects.toThrow(/can only be switched on by confirming in the native dialog/);
    // The online lyrics of the playing track: the lookup answers off, the search and the pick
    // are refused.
    const trackId = trackIds[0];
    expect(await invoke(client, "lyrics_online_fetch", { trackId })).toBe("off");
    await expect(invoke(client, "lyrics_online_search", { trackId, title: "Song", artist: null })).rejects.toThrow(
      /online features are switched off/,
    );
    await expect(invoke(client, "lyrics_online_apply", { trackId, lrclibId: 1 })).rejects.toThrow(
      /online features are switched off/,
    );
    // The background worker runs from the start: with online access off it is off, asks
    // nothing, and still counts what the library holds.
    const enrich = await invoke(client, "enrich_status");
    expect(enrich).toMatchObject({ phase: "off", enabled: false, idleOnly: true, current: null });
    expect(enrich.features.map((f) => [f.feature, f.allowed, f.found, f.failed])).toEqual([
      ["matching", false, 0, 0],
      ["artistInfo", false, 0, 0],
      ["covers", false, 0, 0],
      ["lyrics", false, 0, 0],
    ]);
    sample("online commands");
  });

  it("saves settings with the master switch left off, and goes in and out of safe mode", async () => {
    step = "settings and safe mode";
    const client = page();
    const settings = await invoke(client, "get_settings");
    const saved = await invoke(client, "update_settings", {
      update: { group: "online", value: { ...settings.online, lyrics: true, covers: true, artistInfo: true } },
    });
    expect(saved.online.enabled).toBe(false);
    await invoke(client, "update_settings", { update: { group: "general", value: { ...settings.general, language: "pt-BR" } } });
    expect((await invoke(client, "enrich_status")).phase).toBe("off");
    await invoke(client, "safe_mode_enter");
    sample("safe mode");
    await invoke(client, "safe_mode_exit");
    expect((await invoke(client, "online_status")).enabled).toBe(false);
    sample("after safe mode");
  });

  it("ends with no socket but the driver's seen all along", async () => {
    step = "shutdown";
    const run = suite.run;
    if (!run) throw new Error("the program did not start");
    sample("before shutdown");
    clearInterval(sampler);
    await endProgram(profile, run);
    suite.run = undefined;
    expect(samples).toBeGreaterThan(20);
    expect(strays).toEqual([]);
  }, 60_000);
});
