// The screens of the real program in its window through WebKitWebDriver, over a library of
// 100,000 files scanned once into a kept profile: for each screen, `navigations` arrivals from
// another screen, timing from the click's event time to the first animation frame that shows the
// screen's header or skeleton, and to the first frame with content; beside them the screen's
// core command alone through `invoke` (for the health screen also each arrival, read from the
// core, with the report's ask and answer as the page marks them, or drawn from the page's
// cache). Then the Search screen's preview while typing (queries of 1, 3 and 8 characters: from
// the last key the page gets to the drawn preview, less the box's 200 ms pause,
// beside the slowest of its three core calls alone, and the longest gap between frames while
// typing), the command palette (Ctrl+K to its focused field and a letter to its updated list,
// paused and again while the queue plays, and a playlist's name to its Playlists section over
// 1,000 playlists), the Lyrics tab over 500 songs with indexed lyrics (the last key the page gets
// to the drawn hits beside `lyrics_search` and `tracks_by_ids`),
// the Liked screen's albums with 5,000 liked albums, the History screen over 300,000
// plays added once to the kept profile (its first page, and the timeline scrolled through 2,000
// plays: frame times, the longest frame, and the time the scroll waited at the end of the loaded
// pages, beside the core's first and twentieth page alone), theme changes over the Tracks screen,
// the album page's "Change cover" dialog (from the press to the dialog drawn with its cover and
// the cover's state, beside `cover_options` alone), the artist page of the artist of nearest
// 1,000 songs with a stored biography against the same page without one, in pairs (its first
// content, and the About section beside `artist_info_get` alone), and the now-playing view (from
// Ctrl+Shift+N to its first frame with the cover, and the web process's CPU while it sits idle
// over a spinning record, over the fixture's short songs and over one long song), the compact players (from Ctrl+Shift+M to the first frame of the
// bar player and back to the first frame of the shell, beside the time until the X window has its
// new size), and the lyrics editor's Tap while a track plays (the stored time against the
// engine's position at the key, read just after), and the side panel's lyrics (Ctrl+L with the
// panel closed to the first frame with a line of the playing song's 300 synced lines, read by the
// page for the first time and again from its cache, beside `lyrics_get` alone). Then Restore in the backup dialog after a visit
// to the Tracks screen:
// from the click to the drawn report beside the restore alone, and the Tracks screen's rows drawn
// again afterwards. Last, a 10,000-line M3U8 file opened for import: from the command's answer to
// the drawn dialog, beside the command alone; then the smart playlist editor's preview, from the
// last edit to the drawn preview beside the command alone. Then warm starts straight to the Tracks
// screen: from the page's start to its first frame with track rows, over at least five starts of
// the program. Percentiles are p50 and p95 in milliseconds.
// Usage: node bench/screens.js <zuno_player> <library folder> <kept profile folder> [navigations]
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readdirSync, writeFileSync } from "node:fs";
import { loadavg } from "node:os";
import { dirname, join } from "node:path";

import { startDriver } from "../support/driver.js";
import { element, invoke, waitForPage } from "../support/page.js";
import { endProgram, startProgram } from "../support/program.js";
import { cpuSeconds, descendants, programOf, sleep, threadSeconds, waitFor } from "../support/processes.js";
import { makeProfile } from "../support/profile.js";
import { windowSize } from "../support/window.js";
import { ctrlShiftN } from "../support/keys.js";

const [program, libraryFolder, profileFolder, navigationsText = "20"] = process.argv.slice(2);
process.env.ZUNO_PLAYER = program;
const navigations = Number(navigationsText);
// ZUNO_BENCH_ROWS, a comma-separated list of row names ("Screens", "Restore", "Import" …), runs
// only those rows; by default all of them. A screen's own name ("Matches") runs that screen alone.
const onlyRows = (process.env.ZUNO_BENCH_ROWS ?? "").split(",").map((name) => name.trim().toLowerCase()).filter((name) => name !== "");
const wanted = (name) => onlyRows.length === 0 || onlyRows.includes(name.toLowerCase());

// Each screen: how to reach it (a sidebar link, or an address the page's history is sent to), what
// shows that it is there, what shows its content, and its core commands, called one after the
// other as the screen needs them. Later screens add their rows here.
const trackPageArgs = (filter) => ({
  args: {
    filter: { text: null, rootId: null, folder: null, genre: null, yearMin: null, yearMax: null, liked: false, lossless: false, ratingMin: null, labelIds: [], missing: "hide", ...filter },
    sort: "artist",
    dir: "asc",
    offset: 0,
    limit: 200,
  },
});
const albumPageArgs = (scope) => ({ args: { text: null, sort: "artist", dir: "asc", offset: 0, limit: 500, liked: false, genre: null, yearMin: null, yearMax: null, ...scope } });

const healthSkeleton = '[data-zuno="library-health"] [data-zuno-part="skeleton"]';
// Once shown, the page's loading state stays at least this long (its busy indicator's minimum).
const busyMinimumMs = 350;

/**
 * The screens, with the library's largest genre and newest decade for the genre and year rows,
 * and the first album of ten songs or more and the artist of nearest 1,000 songs for the album and
 * artist pages.
 */
function screensOf(genres, years, albumId, artistId, rootId, bigPlaylistId) {
  const genre = [...genres].sort((a, b) => b.trackCount - a.trackCount)[0]?.genre ?? "";
  const decade = Math.floor((years[0]?.year ?? 0) / 10) * 10;
  return [
    {
      name: "Home",
      link: '[data-zuno="sidebar"] a[href$="/home"]',
      first: '[data-zuno="home"] [data-zuno="screen-header"]',
      content: '[data-zuno="home"] [data-zuno="album-tile"], [data-zuno="home"] [data-zuno="home-stats"]',
      commands: [["home_sections", {}]],
    },
    {
      name: "Genres",
      link: '[data-zuno="sidebar"] a[href$="/genres"]',
      first: '[data-zuno="genres"] [data-zuno="screen-header"]',
      content: '[data-zuno="genres"] [data-zuno="genre-card"]',
      commands: [["genres_list", {}]],
    },
    {
      name: "Genre",
      path: `/genres/${encodeURIComponent(genre)}?tab=${encodeURIComponent(JSON.stringify("songs"))}`,
      first: '[data-zuno="genre-detail"] [data-zuno="screen-header"]',
      content: '[data-zuno="genre-detail"] [data-zuno="track-row"]',
      commands: [["tracks_page", trackPageArgs({ genre })]],
    },
    {
      name: "Years",
      link: '[data-zuno="sidebar"] a[href$="/years"]',
      first: '[data-zuno="years"] [data-zuno="screen-header"]',
      content: '[data-zuno="years"] [data-zuno="album-tile"]',
      commands: [
        ["years_list", {}],
        ["albums_page", albumPageArgs({ yearMin: decade, yearMax: decade + 9 })],
      ],
    },
    {
      name: "Folders",
      path: `/folders?root=${rootId}`,
      first: '[data-zuno="folders"] [data-zuno-part="tree-pane"] h1',
      content: '[data-zuno="folder-pane"] [data-zuno-part="summary"]',
      commands: [["folders_tree", { args: { rootId, relPath: "" } }]],
    },
    {
      name: "Folder",
      path: `/folders?root=${rootId}&path=${encodeURIComponent(JSON.stringify(bigFolder))}`,
      first: '[data-zuno="folders"] [data-zuno-part="tree-pane"] h1',
      content: '[data-zuno="folder-pane"] [data-zuno="track-row"]',
      commands: [
        ["folders_tree", { args: { rootId, relPath: bigFolder } }],
        ["tracks_page", trackPageArgs({ rootId, folder: { relPath: bigFolder, recursive: false } })],
      ],
    },
    {
      name: "Albums",
      link: '[data-zuno="sidebar"] a[href$="/albums"]',
      first: '[data-zuno="albums"] [data-zuno="screen-header"]',
      content: '[data-zuno="albums"] [data-zuno="album-tile"]',
      commands: [["albums_page", albumPageArgs({})]],
      answerMarks: { ask: "zuno:albums-page-ask", answer: "zuno:albums-page-answer" },
      contentGoal: true,
    },
    {
      name: "Album",
      path: `/albums/${albumId}`,
      first: '[data-zuno="album-detail"] [data-zuno-part="back"]',
      content: '[data-zuno="album-detail"] [data-zuno="album-track"]',
      commands: [["album_page", { albumId }]],
      contentGoal: true,
    },
    {
      name: "Artists",
      link: '[data-zuno="sidebar"] a[href$="/artists"]',
      first: '[data-zuno="artists"] [data-zuno="screen-header"]',
      content: '[data-zuno="artists"] [data-zuno="artist-tile"]',
      commands: [["artists_page", artistPageArgs]],
      contentGoal: true,
    },
    {
      name: "Artist",
      path: `/artists/${artistId}`,
      first: '[data-zuno="artist-detail"] [data-zuno-part="back"]',
      content: '[data-zuno="artist-detail"] [data-zuno-part="hero"]',
      commands: [["artist_page", { artistId }]],
      answerMarks: { ask: "zuno:artist-page-ask", answer: "zuno:artist-page-answer" },
      contentGoal: true,
    },
    {
      name: "Playlists",
      link: '[data-zuno="sidebar"] a[href$="/playlists"]',
      first: '[data-zuno="playlists"] [data-zuno="screen-header"]',
      content: '[data-zuno="playlists"] [data-zuno="playlist-index-tile"]',
      commands: [
        ["playlist_list", {}],
        ["playlist_folder_list", {}],
      ],
    },
    {
      // The kept profile's 10,000-item playlist (ensureBigPlaylist), opened by its address: the
      // kept profile holds the palette row's 1,000 playlists too, so its sidebar row may not be
      // drawn.
      name: "Playlist",
      path: `/playlists/${bigPlaylistId}`,
      first: '[data-zuno="playlist-detail"] [data-zuno-part="back"]',
      content: '[data-zuno="playlist-detail"] [data-zuno="playlist-item-row"]',
      commands: [["playlist_items", { id: bigPlaylistId, offset: 0, limit: 200 }]],
      goalMs: 150,
    },
    {
      name: "Search",
      // Another query on each arrival: a query asked within 30 s is answered from the cache.
      path: (i) => `/search?q=${encodeURIComponent(JSON.stringify(searchQueryOf(3, i)))}`,
      first: '[data-zuno="search"] [data-zuno="screen-header"]',
      content: '[data-zuno="search"] [data-zuno="best-match"], [data-zuno="search"] [data-zuno="empty-state"]',
      commands: previewCommands(searchQueryOf(3, 0)),
      goalMs: 150,
    },
    {
      name: "Liked",
      path: `/liked?tab=${encodeURIComponent(JSON.stringify("songs"))}`,
      first: '[data-zuno="liked"] [data-zuno="screen-header"]',
      content: '[data-zuno="liked"] [data-zuno="track-row"], [data-zuno="liked"] [data-zuno="empty-state"]',
      commands: [["tracks_page", trackPageArgs({ liked: true })]],
      goalMs: 150,
    },
    {
      name: "Liked albums",
      path: `/liked?tab=${encodeURIComponent(JSON.stringify("albums"))}`,
      first: '[data-zuno="liked"] [data-zuno="screen-header"]',
      content: '[data-zuno="liked"] [data-zuno="liked-row"]',
      commands: [["albums_page", likedAlbumsArgs]],
      goalMs: 150,
    },
    {
      name: "History",
      path: "/history",
      first: '[data-zuno="history"] [data-zuno="screen-header"]',
      content: '[data-zuno="history"] [data-zuno="history-row"]',
      commands: [["history_page", { args: historyPageArgs(null) }]],
      goalMs: 150,
      inserted: true,
    },
    {
      name: "Health",
      link: '[data-zuno="sidebar"] a[href*="/health"]',
      first: '[data-zuno="library-health"] [data-zuno="screen-header"]',
      content: '[data-zuno="library-health"] [role="tabpanel"]',
      commands: [["library_health_report", {}]],
      contentGoal: true,
      // The report is kept between arrivals: the arrivals that wait for it show the skeleton. The
      // panels of the other tabs are in the page, hidden: the content is the one displayed.
      loading: healthSkeleton,
      shown: true,
      // The page marks the report's ask and answer in its timeline (a page without them gives none).
      answerMarks: { ask: "zuno:health-report-ask", answer: "zuno:health-report-answer" },
    },
    {
      // The health screen opened on its Matches tab: the run's state, the background lookups and
      // the first page of matches to review (or the empty state of a library with none).
      name: "Matches",
      path: `/health?tab=${encodeURIComponent(JSON.stringify("matches"))}`,
      first: '[data-zuno="library-health"] [data-zuno="screen-header"]',
      content: '[data-zuno="library-health"] [data-zuno-part="matches-list"], [data-zuno="library-health"] [data-zuno-part="matches"] [data-zuno="empty-state"]',
      commands: [
        ["library_health_report", {}],
        ["online_match_status", {}],
        ["online_match_review", { kind: "pending", offset: 0, limit: 20 }],
      ],
      goalMs: 150,
    },
    {
      // Over a queue of the whole library (playQueueOfLibrary, below).
      name: "Queue",
      path: "/queue",
      first: '[data-zuno="queue"] [data-zuno="screen-header"]',
      content: '[data-zuno="queue"] [data-zuno="queue-row"] [data-zuno-part="duration"]:not(:empty)',
      commands: [["get_queue_state", {}]],
    },
  ];
}
/** The plays the History rows read: added once to the kept profile's history. */
const historyPlayCount = 300_000;
/** How many plays the History screen's timeline is scrolled through: 20 pages of 100. */
const historyScrollPlays = 2000;
const historyPageArgs = (after) => ({ sinceMs: null, untilMs: null, text: null, after, limit: 100 });

/** Adds the History rows' plays to the kept profile once, with the program ended (the tool writes
 * the database directly); gives the run to go on with. */
async function ensureHistory(run) {
  const seeded = join(profileFolder, "history-seeded");
  if (existsSync(seeded)) return run;
  const status = await endProgram(profile, run);
  if (status !== 0) throw new Error(`the program ended with status ${status} before the plays were added`);
  const tool = join(dirname(program), "..", "tools", "zuno-history-seed", "zuno-history-seed");
  const database = join(profileFolder, ".config", "zuno", "library.db");
  const total = execFileSync(tool, [database, String(historyPlayCount)], { encoding: "utf8" }).trim();
  console.log(`history: ${historyPlayCount} plays added, ${total} in all`);
  writeFileSync(seeded, `${new Date().toISOString()}\n`);
  const next = await startProgram(profile, driver);
  await waitForPage(next.client);
  return next;
}

// Scrolls the History timeline down at `step` pixels per 16.7 ms of the time between frames (at
// most three steps in one frame, so a slow frame does not skip rows unseen) until `target` pixels
// are passed, recording every frame's time, the part of it spent before the frame's callbacks
// (the scroll's own handlers: the timeline's render), and the time spent at the end of the loaded
// rows (waiting for the next page). The pace is set by time, not by frames: at the 10 to 30 frames
// a second a window without a GPU draws under Xvfb, a fixed step a frame took many minutes. Rows
// that stay at the end for `stallMs` with no page coming end the scroll as stalled.
const historyScrollScript = `
  const [target, step, stallMs] = arguments;
  const box = document.querySelector('[data-zuno="history"] [data-zuno-part="timeline"]');
  const marks = { frames: [], before: [], waitMs: 0, waits: 0, done: false, stalled: false };
  window.__zunoHistoryScroll = marks;
  let previous = null;
  let waitingSince = null;
  const frame = (time) => {
    marks.before.push(Math.max(0, performance.now() - time));
    const gap = previous === null ? 16.7 : time - previous;
    if (previous !== null) marks.frames.push(gap);
    previous = time;
    const atEnd = box.scrollTop + box.clientHeight >= box.scrollHeight - 1;
    if (atEnd && waitingSince === null) {
      waitingSince = time;
      marks.waits += 1;
    } else if (!atEnd && waitingSince !== null) {
      marks.waitMs += time - waitingSince;
      waitingSince = null;
    }
    if (box.scrollTop >= target || (waitingSince !== null && time - waitingSince > stallMs)) {
      marks.stalled = box.scrollTop < target;
      marks.scrolled = box.scrollTop;
      marks.done = true;
      return;
    }
    box.scrollTop += Math.min(3, gap / 16.7) * step;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  return null;`;

const historyScrollUntil = (i) => `2099-01-${String(10 + i).padStart(2, "0")}`;
const historyScrollPath = (i) => `/history?range=${encodeURIComponent(JSON.stringify("custom"))}&to=${encodeURIComponent(JSON.stringify(historyScrollUntil(i)))}`;

/** The History timeline scrolled through 2,000 plays, `runs` times from a fresh first page. */
async function historyScrollRows(client) {
  const runs = Math.min(navigations, 5);
  const frames = [];
  const longest = [];
  const waits = [];
  const before = [];
  for (let i = 0; i < runs; i++) {
    // Each run its own picked range, ending years ahead so that it holds every play: a list the
    // cache does not hold yet, read from its first page.
    await click(client, away.link);
    await waitFor(() => client.executeScript("return document.querySelector(arguments[0]) !== null", [away.shown]), 15_000, "the screen to leave for", 50);
    await client.executeScript(pathLinkScript, [historyScrollPath(i)]);
    await click(client, "#zuno-bench-path");
    await waitFor(() => client.executeScript("return document.querySelector('[data-zuno=\"history\"] [data-zuno=\"history-row\"]') !== null", []), 15_000, "the history's first rows", 20);
    const started = Date.now();
    await client.executeScript(historyScrollScript, [historyScrollPlays * 64, 48, 15_000]);
    // Only the flag is asked for while the scroll runs (the frames are read once at its end):
    // 128,000 px at 2.9 px a millisecond, about 45 s, longer where frames are slower than 50 ms.
    await waitFor(() => client.executeScript("return window.__zunoHistoryScroll.done", []), 240_000, "the timeline scrolled through 2,000 plays", 500);
    const marks = await client.executeScript("return window.__zunoHistoryScroll", []);
    const seconds = ((Date.now() - started) / 1000).toFixed(0);
    if (marks.stalled) throw new Error(`the scroll stalled at ${marks.scrolled} px, the end of the loaded rows, for 15 s with no next page (run ${i + 1})`);
    frames.push(...marks.frames);
    before.push(...marks.before);
    longest.push(Math.max(...marks.frames));
    waits.push(marks.waitMs);
    console.log(`${"".padEnd(10)} run ${i + 1}: ${marks.frames.length} frames in ${seconds} s, longest ${Math.max(...marks.frames).toFixed(1)} ms, ${marks.waits} waits at the end of the rows for ${marks.waitMs.toFixed(0)} ms`);
  }
  console.log(`History scroll through ${historyScrollPlays} plays  frame ${figures(frames)} (goal p95 <= 16.7) | longest frame ${figures(longest)} (goal: none above 50)`);
  console.log(`${"".padEnd(10)} a frame's scroll handlers (the timeline's render), before its callbacks ${figures(before)}`);
  console.log(`${"".padEnd(10)} waiting at the end of the loaded rows, per run ${figures(waits)}`);
  // The core's pages alone, as the scroll asked them (an end bound, so the filtered statement):
  // the first, and the twentieth reached by its cursors.
  const untilMs = new Date(2099, 0, 11).getTime();
  const scrolledArgs = (after) => ({ ...historyPageArgs(after), untilMs });
  let after = null;
  for (let p = 0; p < 19; p++) after = (await invoke(client, "history_page", { args: scrolledArgs(after) })).next;
  for (const [label, cursor] of [["first", null], ["twentieth", after]]) {
    const alone = [];
    for (let i = 0; i < navigations; i++) {
      const ms = await client.executeAsyncScript(commandScript, ["history_page", { args: scrolledArgs(cursor) }]);
      if (typeof ms !== "number") throw new Error(`history_page failed: ${ms.error}`);
      alone.push(ms);
    }
    console.log(`${"".padEnd(10)} history_page, the ${label} page of 100, alone through invoke ${figures(alone)}`);
  }
}

/** The folder of 5,000 files that bench/scan_fixture.py makes. */
const bigFolder = "Big Folder";
const artistPageArgs = { args: { text: null, sort: "name", dir: "asc", offset: 0, limit: 500, liked: false, genre: null } };
const likedAlbumsArgs = { args: { text: null, sort: "likedAt", dir: "desc", offset: 0, limit: 500, liked: true, genre: null, yearMin: null, yearMax: null } };
/** The liked albums the Liked albums row reads: ten pages of 500. */
const likedAlbumCount = 5000;

/** The `i`-th query of `length` characters: every one another, over the library's titles
 * ("Song 12.3", "Album 45", "Artist 6", "Track 7"). */
function searchQueryOf(length, i) {
  if (length === 1) return "abcdefghijklmnopqrstuvwxyz0123456789"[i % 36];
  if (length === 3) return String(100 + ((i * 37) % 900));
  return `album ${10 + (i % 90)}`.slice(0, 8);
}

/** The search preview's three calls for `query`, as the page sends them. */
function previewCommands(query) {
  return [
    ["tracks_page", { args: { ...trackPageArgs({ text: query }).args, sort: "relevance", dir: "desc", limit: 8 } }],
    ["albums_page", { args: { text: query, sort: "title", dir: "asc", offset: 0, limit: 8, liked: false, genre: null, yearMin: null, yearMax: null } }],
    ["artists_page", { args: { text: query, sort: "name", dir: "asc", offset: 0, limit: 8, liked: false, genre: null } }],
  ];
}

/** The kept profile's liked albums for the Liked albums row, made once: the first 5,000 albums. */
async function ensureLikedAlbums(client) {
  const counts = await invoke(client, "favorites_counts");
  if (counts.albums >= likedAlbumCount) return;
  for (let offset = 0; offset < likedAlbumCount; offset += 500) {
    const page = await invoke(client, "albums_page", albumPageArgs({ sort: "title", offset }));
    const ids = page.rows.map((row) => row.albumId);
    if (ids.length === 0) break;
    await invoke(client, "favorite_set", { kind: "album", ids, liked: true });
  }
}
/** Content due this long after navigation on the album and artist screens. */
const contentGoalMs = 70;

/** The kept profile's playlists for the Playlists row, made once: 200 playlists of 20 tracks
 * each, 50 of them in 10 folders. */
/** Plays the whole library as one queue (paused at once), for the Queue row. */
async function playQueueOfLibrary(client, trackCount) {
  const ids = [];
  for (let offset = 0; offset < trackCount; offset += 10_000) {
    const page = await invoke(client, "tracks_ids", { args: { ...trackPageArgs({}).args, offset, limit: 10_000 } });
    ids.push(...page);
    if (page.length < 10_000) break;
  }
  await invoke(client, "play_queue", { trackIds: ids, startIndex: 0, source: { kind: "tracks", id: null, label: "" } });
  await invoke(client, "pause_track");
  console.log(`queue: ${ids.length} entries`);
}

async function ensurePlaylists(client) {
  if ((await invoke(client, "playlist_list")).length > 0) return;
  const ids = await invoke(client, "tracks_ids", {
    args: {
      filter: { text: null, rootId: null, folder: null, genre: null, yearMin: null, yearMax: null, liked: false, lossless: false, ratingMin: null, labelIds: [], missing: "hide" },
      sort: "title",
      dir: "asc",
      offset: 0,
      limit: 4000,
    },
  });
  const folders = [];
  for (let f = 0; f < 10; f++) folders.push((await invoke(client, "playlist_folder_create", { name: `Bench folder ${f + 1}`, parentId: null })).id);
  for (let p = 0; p < 200; p++) {
    const created = await invoke(client, "playlist_create", { name: `Bench playlist ${p + 1}`, description: null, trackIds: ids.slice(p * 20, p * 20 + 20) });
    if (p < 50) await invoke(client, "playlist_move", { id: created.id, folderId: folders[p % 10], index: 1_000_000 });
  }
}
/** The kept profile's playlist of 10,000 tracks for the Playlist row, made once; gives its id. */
async function ensureBigPlaylist(client) {
  const name = "Bench 10,000";
  const held = (await invoke(client, "playlist_list")).find((playlist) => playlist.name === name);
  if (held) return held.id;
  const ids = await invoke(client, "tracks_ids", { args: { ...trackPageArgs({}).args, offset: 0, limit: 10_000 } });
  return (await invoke(client, "playlist_create", { name, description: null, trackIds: ids })).id;
}

// An address is reached through the page's history, which the router follows as a link click.
const pathLinkScript = `
  const link = document.createElement("a");
  link.id = "zuno-bench-path";
  link.href = arguments[0];
  link.style.display = "none";
  link.addEventListener("click", (event) => {
    event.preventDefault();
    link.remove();
    history.pushState({ ...history.state, __TSR_index: (history.state?.__TSR_index ?? 0) + 1, key: String(Math.random()) }, "", arguments[0]);
  });
  document.body.append(link);
  return null;`;
// The screen each navigation starts from: the settings, which read nothing of the library.
const away = { link: '[data-zuno="top-bar"] button[aria-label="Settings"]', shown: '[data-zuno="settings"]' };

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  if (sorted.length === 0) return "n/a";
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)].toFixed(1);
}
const figures = (values) => `p50 ${percentile(values, 50).padStart(7)}  p95 ${percentile(values, 95).padStart(7)}`;

/** Clicks the first element the selector finds, once it is there, as the page's own click. */
async function click(client, selector) {
  await waitFor(
    () => client.executeScript("const found = document.querySelector(arguments[0]); if (!found) return false; found.click(); return true;", [selector]),
    30_000,
    selector,
    50,
  );
}

// Arms the page for the next click: the click's event time, then each animation frame until both
// selectors have shown, recording the frame times at which they first did. With \`inserted\`, also
// when the content first entered the document (a mutation observer, called as the screen's render
// commits it), which splits the time into the page's script and the frame that draws it. With
// \`shown\`, the content counts only once it is displayed (a page may hold it drawn but hidden),
// and with a \`loading\` selector, the frame at which the screen's loading state first showed.
// With the names of the page's marks of its command's ask and answer, those marks are cleared
// first, so the ones the arrival leaves are its own.
const armScript = `
  const [first, content, inserted, shown, loading, answerMarks] = arguments;
  const marks = { click: null, first: null, content: null, inserted: null, loading: null };
  if (answerMarks) for (const name of [answerMarks.ask, answerMarks.answer]) performance.clearMarks(name);
  window.__zunoScreenMarks = marks;
  const present = (selector) => shown ? Array.from(document.querySelectorAll(selector)).some((element) => element.getClientRects().length > 0) : document.querySelector(selector) !== null;
  document.addEventListener("click", (event) => {
    marks.click = event.timeStamp;
    if (inserted) {
      const observer = new MutationObserver(() => {
        if (marks.inserted !== null || !document.querySelector(content)) return;
        marks.inserted = performance.now();
        observer.disconnect();
      });
      observer.observe(document.body, { childList: true, subtree: true });
    }
    const frame = (time) => {
      if (marks.first === null && document.querySelector(first)) marks.first = time;
      if (marks.content === null && present(content)) marks.content = time;
      if (loading && marks.loading === null && marks.content === null && document.querySelector(loading)) marks.loading = time;
      if (marks.first === null || marks.content === null) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }, { capture: true, once: true });
  return null;`;

// The times of the page's own marks of the command's ask and answer, or null where it set none.
const answerMarksScript = `
  const [answerMarks] = arguments;
  const at = (name) => performance.getEntriesByName(name).at(-1)?.startTime ?? null;
  return { ask: at(answerMarks.ask), answer: at(answerMarks.answer) };`;

/**
 * Each arrival on its own line, as one that read the screen's report from the core (its header
 * drawn before its content, and its loading state shown when the report took long enough) or one
 * drawn from the page's cache; then the figures of each kind apart. A loading state, once shown,
 * stays at least the busy minimum: when the report answered before that minimum's end, an
 * arrival's content less the end is the page's own share once the loading state may go (within a
 * frame: the minimum starts just before the frame that shows it); a later answer adds its delay.
 */
function printArrivals(arrivals) {
  const read = arrivals.filter((one) => one.ask !== null || one.loading !== null || one.content > one.first);
  const loaded = read.filter((one) => one.loading !== null);
  const cached = arrivals.filter((one) => !read.includes(one));
  for (const [i, one] of arrivals.entries()) {
    let how = read.includes(one) ? "read the report" : "drawn from the cache";
    if (one.ask !== null && one.answer !== null) how += ` (asked at ${one.ask.toFixed(0)} ms, answered at ${one.answer.toFixed(0)} ms, ${(one.answer - one.ask).toFixed(0)} ms; drawn ${(one.content - one.answer).toFixed(0)} ms after the answer)`;
    if (one.loading !== null) how += `, loading state from ${one.loading.toFixed(0)} ms, content ${(one.content - one.loading - busyMinimumMs).toFixed(0)} ms after its ${busyMinimumMs} ms minimum`;
    console.log(`${"".padEnd(10)} arrival ${String(i + 1).padStart(2)}: content ${one.content.toFixed(0).padStart(5)} ms, ${how}`);
  }
  if (read.length > 0) console.log(`${"".padEnd(10)} the ${read.length} arrivals that read the report: content ${figures(read.map((one) => one.content))}`);
  if (loaded.length > 0) console.log(`${"".padEnd(10)}   the ${loaded.length} with the loading state: content less its minimum's end (with any later answer's delay) ${figures(loaded.map((one) => one.content - one.loading - busyMinimumMs))}`);
  if (cached.length > 0) console.log(`${"".padEnd(10)} the ${cached.length} arrivals drawn from the cache: content ${figures(cached.map((one) => one.content))}`);
}

// One call of a command through the page's bridge, timed in the page.
const commandScript = `
  const done = arguments[arguments.length - 1];
  const [command, args] = arguments;
  const start = performance.now();
  window.__ZUNO_IPC__.invoke(command, args).then(() => done(performance.now() - start), (error) => done({ error: String(error?.message ?? error) }));`;

// Arms the Search screen for one typed query: the time of each key (its event time and the moment
// the page got it), the frame at which the
// preview's answer for the whole query is drawn (its hidden count names the query), the longest
// gap between two frames from the first key until then, and the page's ask and answer of that
// query's preview as its timeline marks them.
const typingArmScript = `
  const [query] = arguments;
  const marks = { lastKey: null, lastKeyHandled: null, drawn: null, longestGap: 0, ask: null, answer: null };
  const markOf = (name) => performance.getEntriesByName(name).find((entry) => entry.detail === query)?.startTime ?? null;
  window.__zunoTypingMarks = marks;
  const onKey = (event) => { marks.lastKey = event.timeStamp; marks.lastKeyHandled = performance.now(); };
  document.addEventListener("keydown", onKey, { capture: true });
  let previous = null;
  const frame = (time) => {
    if (marks.lastKey !== null) {
      if (previous !== null) marks.longestGap = Math.max(marks.longestGap, time - previous);
      previous = time;
      const summary = document.querySelector('[data-zuno="search"] [data-zuno-part="summary"]');
      if (summary && summary.textContent.endsWith("\u201c" + query + "\u201d")) {
        marks.drawn = time;
        marks.ask = markOf("zuno:search-preview-ask");
        marks.answer = markOf("zuno:search-preview-answer");
        document.removeEventListener("keydown", onKey, { capture: true });
        return;
      }
    }
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  return null;`;

// Where a chord's time goes, shared by the palette's and the compact players' arm scripts. The
// key is the chord's last key (K after Control, M after Control and Shift), the press the user
// makes; the time of the chord's first key is kept beside it, since the driver sends the keys one
// after the other and waits for each to be handled. Then when the page's listeners first see the
// key (after any wait for the main thread), when the page's own handling of it is over (the
// dispatcher's action and the render it started, which runs in the microtasks between
// listeners), when a task queued then runs (the main thread free again), and when the next
// frame's callbacks start; the time spent in focus() calls is counted apart (WebKit lays the page
// out to focus an element). With `marks.force` set, the handling's end also forces the style and
// layout the key left for the next frame, timed as `forcedMs`.
const chordScript = `
  const chordMarks = { first: null, key: null, dispatched: null, handled: null, freed: null, framed: null, focusMs: 0, force: false, forcedMs: null, painted: null };
  // Called from the callback of the frame that shows the change: a task queued there runs once
  // that frame's style, layout and paint are done, and the frame's work done in the browser's
  // rendering step before the callbacks (such as a resize event's) is counted too.
  const markPainted = (marks) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      marks.painted = performance.now();
      channel.port1.close();
    };
    channel.port2.postMessage(null);
  };
  const modifiers = new Set(["Control", "Shift", "Alt", "Meta"]);
  const armChord = (marks, onKey) => {
    const focus = HTMLElement.prototype.focus;
    HTMLElement.prototype.focus = function (...args) {
      const started = performance.now();
      try {
        return focus.apply(this, args);
      } finally {
        marks.focusMs += performance.now() - started;
      }
    };
    const onHandled = () => {
      marks.handled = performance.now();
      if (marks.force) {
        document.body.getBoundingClientRect();
        marks.forcedMs = performance.now() - marks.handled;
      }
      // A task queued now runs once the main thread is free of what came before it.
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        marks.freed = performance.now();
        channel.port1.close();
      };
      channel.port2.postMessage(null);
      requestAnimationFrame(() => {
        marks.framed = performance.now();
        HTMLElement.prototype.focus = focus;
      });
    };
    const onCapture = (event) => {
      if (marks.first === null) marks.first = event.timeStamp;
      if (modifiers.has(event.key)) return;
      marks.key = event.timeStamp;
      marks.dispatched = performance.now();
      document.removeEventListener("keydown", onCapture, { capture: true });
      window.addEventListener("keydown", onHandled, { once: true });
      onKey?.();
    };
    document.addEventListener("keydown", onCapture, { capture: true });
  };`;

/** Waits until the page has drawn two more frames, so that the next key does not land on the
 * frames the last change is still drawing (a user's next press comes later than that). */
async function settled(client) {
  await client.executeAsyncScript("const done = arguments[arguments.length - 1]; requestAnimationFrame(() => requestAnimationFrame(() => done(null)));", []);
}

/** The parts of a chord's time, from the marks of chordScript. */
function chordFigures(all) {
  const part = (from, to) => all.filter((one) => one[from] !== null && one[to] !== null).map((one) => one[to] - one[from]);
  return `the chord's first key to its last ${figures(part("first", "key"))} | the key waiting for the page ${figures(part("key", "dispatched"))} | handling it with its render ${figures(part("dispatched", "handled"))}, focus() in it ${figures(all.map((one) => one.focusMs))} | then to the next frame ${figures(part("handled", "framed"))}, of which until a task queued at the end of the handling ran ${figures(part("handled", "freed"))}`;
}

// Arms the page for one Ctrl+K: the key's event time, then each animation frame until the one in
// which the palette's field has focus.
const paletteArmScript = `${chordScript}
  const marks = { shown: null, ...chordMarks, force: arguments[0] === true };
  window.__zunoPaletteMarks = marks;
  armChord(marks);
  const frame = (time) => {
    if (marks.key !== null && document.activeElement?.matches('[data-zuno="command-palette-dialog"] [data-zuno-part="input"]')) {
      marks.shown = time;
      markPainted(marks);
      return;
    }
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  return null;`;

// Arms the palette for one typed letter: the key's event time, the first frame in which the field
// shows the text and the list has changed since the key, and the longest gap between frames.
// Beside them where the letter's time went: when the page's listeners first see the key, when its
// input event reaches the page and when the page's handling of it is over (React's change
// handler and the render it started, which runs in the microtasks between listeners), and when
// the next frame's callbacks start; with the second argument set, the handling's end also forces
// the style and layout the letter left for the frame, timed as \`forcedMs\`.
const paletteLetterScript = `
  const [text, force] = arguments;
  const field = document.querySelector('[data-zuno="command-palette-dialog"] [data-zuno-part="input"]');
  const list = document.querySelector('[data-zuno="command-palette-dialog"] [role="listbox"]');
  const marks = { key: null, shown: null, longestGap: 0, dispatched: null, input: null, handled: null, framed: null, forcedMs: null };
  window.__zunoPaletteLetter = marks;
  let changed = false;
  const observer = new MutationObserver(() => { if (marks.key !== null) changed = true; });
  observer.observe(list, { childList: true, subtree: true, characterData: true });
  document.addEventListener("keydown", (event) => { marks.key = event.timeStamp; marks.dispatched = performance.now(); }, { capture: true, once: true });
  document.addEventListener("input", () => { marks.input = performance.now(); }, { capture: true, once: true });
  window.addEventListener("input", () => {
    marks.handled = performance.now();
    if (force === true) {
      document.body.getBoundingClientRect();
      marks.forcedMs = performance.now() - marks.handled;
    }
    requestAnimationFrame(() => { marks.framed = performance.now(); });
  }, { once: true });
  let previous = null;
  const frame = (time) => {
    if (previous !== null) marks.longestGap = Math.max(marks.longestGap, time - previous);
    previous = time;
    if (marks.key !== null && field.value === text && changed) {
      marks.shown = time;
      observer.disconnect();
      return;
    }
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  return null;`;

// Waits until the open palette's entrance animations (its overlay's fade, its panel's pop-in)
// have run and two more frames were drawn.
const paletteEntranceScript = `
  const done = arguments[arguments.length - 1];
  const own = document.getAnimations().filter((animation) => animation.effect?.target?.closest?.('[data-zuno^="command-palette-dialog"]'));
  Promise.all(own.map((animation) => animation.finished.catch(() => null))).then(() => requestAnimationFrame(() => requestAnimationFrame(() => done(null))));`;

/** The parts of a letter's time, from the marks of paletteLetterScript. */
function letterFigures(all) {
  const part = (from, to) => all.filter((one) => one[from] !== null && one[to] !== null).map((one) => one[to] - one[from]);
  return `the key waiting for the page ${figures(part("key", "dispatched"))} | the key's listeners to its input event ${figures(part("dispatched", "input"))} | handling the input with its render ${figures(part("input", "handled"))}, each ${part("input", "handled").map((value) => value.toFixed(0)).join(" ")} | then to the next frame ${figures(part("handled", "framed"))} | each letter's parts in that order ${all.map((one) => [one.dispatched - one.key, one.input - one.dispatched, one.handled - one.input, one.framed - one.handled].map((value) => value.toFixed(0)).join("/")).join(" ")}`;
}

/** The key actions of a chord: each key pressed in order, then let go in the reverse order. */
const chord = (...keys) => [...keys.map((value) => ({ type: "keyDown", value })), ...[...keys].reverse().map((value) => ({ type: "keyUp", value }))];

const ctrlJ = chord("\uE009", "j");

const ctrlK = chord("\uE009", "k");

const escapeKey = chord("\uE00C");

/** Presses a chord's key actions through WebDriver and lets the keys go. */
async function pressKeys(client, actions) {
  await client.performActions([{ type: "key", id: "keyboard", actions }]);
  await client.releaseActions();
}

/** The marks a row's script keeps on the page under `name`, once they hold the shown frame. */
function shownMarks(client, name, timeoutMs, what) {
  return waitFor(async () => {
    const held = await client.executeScript(`return window.${name}`, []);
    return held.shown !== null ? held : null;
  }, timeoutMs, what, 20);
}

/** Types `word` into the open palette a letter at a time; each letter's marks, as the page took
 * them (with `force`, each letter forces at its handling's end the style and layout it left). */
async function typePaletteWord(client, word, force = false) {
  const typed = [];
  for (let i = 0; i < word.length; i++) {
    await client.executeScript(paletteLetterScript, [word.slice(0, i + 1), force]);
    await pressKeys(client, chord(word[i]));
    const marks = await shownMarks(client, "__zunoPaletteLetter", 2_000, "the commands after a letter").catch(() => null);
    if (marks) typed.push(marks);
  }
  return typed;
}

/** Ctrl+K openings of the palette over the Home screen with all the shell's actions, the first
 * apart and every second one after the last closing's frames were drawn, with where each key's
 * time went; then the letters of "go to settings" typed one at a time into it. */
async function paletteRows(client) {
  await client.executeScript(pathLinkScript, ["/home"]);
  await click(client, "#zuno-bench-path");
  const openings = [];
  const steps = [];
  // A closed palette stays in the page, no longer modal.
  const paletteOpen = () => client.executeScript('return document.querySelector(\'[data-zuno="command-palette-dialog"][aria-modal="true"]\') !== null', []);
  const escape = async () => {
    await pressKeys(client, escapeKey);
    await waitFor(async () => !(await paletteOpen()), 15_000, "the palette to close", 20);
  };
  // Every second opening waits for the closing's frames to be drawn first.
  const afterSettling = [];
  for (let i = 0; i < navigations; i++) {
    if (i % 2 === 1) await settled(client);
    await client.executeScript("document.activeElement?.blur(); return null", []);
    await client.executeScript(paletteArmScript, []);
    await client.performActions([{ type: "key", id: "keyboard", actions: ctrlK }]);
    await client.releaseActions();
    const marks = await waitFor(async () => {
      const held = await client.executeScript("return window.__zunoPaletteMarks", []);
      return held.shown !== null && held.painted !== null ? held : null;
    }, 15_000, "the palette's field with focus", 20);
    openings.push(marks.shown - marks.key);
    if (i % 2 === 1) afterSettling.push(marks.shown - marks.key);
    steps.push(marks);
    await escape();
  }
  console.log(`Palette Ctrl+K to the frame with its field focused: first ${openings[0]?.toFixed(1)} ms, all ${figures(openings)} (goal: p95 <= 50 ms, the first included)`);
  console.log(`${"".padEnd(10)} to the end of that frame's paint: first ${(steps[0].painted - steps[0].key).toFixed(1)} ms, all ${figures(steps.filter((one) => one.painted !== null).map((one) => one.painted - one.key))}`);
  console.log(`${"".padEnd(10)} the openings after the closing's frames were drawn ${figures(afterSettling)}; from Control's key down instead ${figures(steps.map((one) => one.shown - one.first))}; ${chordFigures(steps)}`);

  // Two controls beside the openings. A chord bound to nothing: WebKit's wait for its next frame
  // with no work of the page's. Openings that force, at the handling's end, the style and layout
  // they leave for the frame: what that work costs, apart from the frame's own timing.
  const idle = [];
  for (let i = 0; i < 10; i++) {
    await settled(client);
    await client.executeScript("document.activeElement?.blur(); window.__zunoIdleMarks = null; return null", []);
    await client.executeScript(`${chordScript}
      const marks = { ...chordMarks };
      window.__zunoIdleMarks = marks;
      armChord(marks);
      return null;`, []);
    await client.performActions([{ type: "key", id: "keyboard", actions: ctrlJ }]);
    await client.releaseActions();
    idle.push(await waitFor(async () => {
      const held = await client.executeScript("return window.__zunoIdleMarks", []);
      return held?.framed != null ? held : null;
    }, 15_000, "the next frame after an unbound chord", 20));
  }
  const forced = [];
  for (let i = 0; i < 10; i++) {
    await settled(client);
    await client.executeScript("document.activeElement?.blur(); return null", []);
    await client.executeScript(paletteArmScript, [true]);
    await client.performActions([{ type: "key", id: "keyboard", actions: ctrlK }]);
    await client.releaseActions();
    forced.push(await shownMarks(client, "__zunoPaletteMarks", 15_000, "the palette's field with focus"));
    await escape();
  }
  const span = (all, from, to) => all.map((one) => one[to] - one[from]);
  console.log(`${"".padEnd(10)} an unbound Ctrl+J, its handling's end to the next frame ${figures(span(idle, "handled", "framed"))}, the key to that frame ${figures(span(idle, "key", "framed"))}`);
  console.log(`${"".padEnd(10)} openings forcing their style and layout at the handling's end: that forced work ${figures(forced.map((one) => one.forcedMs))}, then to the next frame ${figures(span(forced, "handled", "framed"))}, the key to the focused frame ${figures(span(forced, "key", "shown"))}`);

  await client.performActions([{ type: "key", id: "keyboard", actions: ctrlK }]);
  await client.releaseActions();
  await waitFor(() => client.executeScript('return document.activeElement?.matches(\'[data-zuno="command-palette-dialog"] [data-zuno-part="input"]\') || null', []), 15_000, "the palette", 20);
  const word = "go to settings";
  const letterSteps = await typePaletteWord(client, word);
  const letters = letterSteps.map((marks) => marks.shown - marks.key);
  const longestGap = Math.max(0, ...letterSteps.map((marks) => marks.longestGap));
  console.log(`${"".padEnd(10)} a letter to the frame with the updated list ${figures(letters)} over ${letters.length} letters, longest gap between frames ${longestGap.toFixed(1)} ms (goals: <= 16.7 ms; no task above 50 ms); load ${loadavg().map((value) => value.toFixed(2)).join(" ")}`);
  console.log(`${"".padEnd(10)} each letter: ${letters.map((value) => value.toFixed(0)).join(" ")} ms; ${letterFigures(letterSteps)}`);
  await escape();
  // The same letters once the palette's entrance has run: the overlay fades in over 200 ms, and
  // without GL compositing each of its frames repaints the whole window, so a letter typed
  // straight after Ctrl+K waits for those frames as much as for its own work.
  await client.performActions([{ type: "key", id: "keyboard", actions: ctrlK }]);
  await client.releaseActions();
  await waitFor(() => client.executeScript('return document.activeElement?.matches(\'[data-zuno="command-palette-dialog"] [data-zuno-part="input"]\') || null', []), 15_000, "the palette", 20);
  await client.executeAsyncScript(paletteEntranceScript, []);
  const afterEntrance = await typePaletteWord(client, word);
  console.log(`${"".padEnd(10)} letters typed once the palette's entrance had run: ${figures(afterEntrance.map((one) => one.shown - one.key))} over ${afterEntrance.length} letters, each ${afterEntrance.map((one) => (one.shown - one.key).toFixed(0)).join(" ")} ms; ${letterFigures(afterEntrance)}`);
  await escape();
  // The same letters again, each forcing at its handling's end the style and layout it left for
  // the frame: what that work costs, apart from the frame's own timing.
  await client.performActions([{ type: "key", id: "keyboard", actions: ctrlK }]);
  await client.releaseActions();
  await waitFor(() => client.executeScript('return document.activeElement?.matches(\'[data-zuno="command-palette-dialog"] [data-zuno-part="input"]\') || null', []), 15_000, "the palette", 20);
  const forcedLetters = await typePaletteWord(client, word, true);
  console.log(`${"".padEnd(10)} letters forcing their style and layout at the handling's end: that forced work ${figures(forcedLetters.map((one) => one.forcedMs))}, each ${forcedLetters.map((one) => one.forcedMs.toFixed(0)).join(" ")} ms; the handling ${figures(forcedLetters.map((one) => one.handled - one.input))}`);
  await escape();
  await paletteWhilePlaying(client);
}

// Records, from now until the page is asked for them, the gaps between animation frames above
// 30 ms and when each of the player's events came in, so a long gap can be set beside the track
// change that came before it.
const frameGapScript = `
  const marks = { gaps: [], longest: 0, events: [], stop: false };
  window.__zunoFrameGaps = marks;
  const started = performance.now();
  for (const name of ["audio:track-started", "queue:changed"]) {
    window.__ZUNO_IPC__.listen(name, () => { if (!marks.stop) marks.events.push([name, performance.now() - started]); });
  }
  let previous = null;
  const frame = (time) => {
    if (marks.stop) return;
    if (previous !== null) {
      const gap = time - previous;
      marks.longest = Math.max(marks.longest, gap);
      if (gap > 30) marks.gaps.push([previous - started, gap]);
    }
    previous = time;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  return null;`;

/** The same openings and letters while the queue of the whole library plays (the fixture's songs
 * last 1.5 s, so a track change comes every 1.5 s, each with the whole queue's state), beside the
 * longest gaps between frames and the track changes before them; the player is paused again
 * afterwards, as the rows after this one expect. */
async function paletteWhilePlaying(client) {
  await invoke(client, "resume_track");
  await waitFor(async () => (await invoke(client, "get_audio_state")).status === "playing" || null, 15_000, "playback under the palette", 50);
  try {
    await client.executeScript(frameGapScript, []);
    const openings = [];
    for (let i = 0; i < navigations; i++) {
      await settled(client);
      await client.executeScript("document.activeElement?.blur(); return null", []);
      await client.executeScript(paletteArmScript, []);
      await client.performActions([{ type: "key", id: "keyboard", actions: ctrlK }]);
      await client.releaseActions();
      const marks = await shownMarks(client, "__zunoPaletteMarks", 15_000, "the palette's field with focus while playing");
      openings.push(marks.shown - marks.key);
      await pressKeys(client, escapeKey);
      await waitFor(() => client.executeScript('return document.querySelector(\'[data-zuno="command-palette-dialog"][aria-modal="true"]\') === null || null', []), 15_000, "the palette to close", 20);
    }
    await client.performActions([{ type: "key", id: "keyboard", actions: ctrlK }]);
    await client.releaseActions();
    await waitFor(() => client.executeScript('return document.activeElement?.matches(\'[data-zuno="command-palette-dialog"] [data-zuno-part="input"]\') || null', []), 15_000, "the palette", 20);
    const letters = (await typePaletteWord(client, "go to settings")).map((marks) => marks.shown - marks.key);
    const gaps = await client.executeScript("const marks = window.__zunoFrameGaps; marks.stop = true; return marks", []);
    const changes = gaps.events.filter(([name]) => name === "audio:track-started").length;
    // The page takes an event's message between frames, so an event that blocks the page falls
    // inside the gap it makes: each gap above 50 ms is marked with the events inside it.
    const marked = gaps.gaps.filter(([, gap]) => gap > 50).map(([at, gap]) => {
      const inside = gaps.events.filter(([, time]) => time > at && time <= at + gap).map(([name]) => (name === "queue:changed" ? "queue" : "track"));
      return inside.length > 0 ? `${gap.toFixed(0)} (${[...new Set(inside)].join("+")})` : gap.toFixed(0);
    });
    console.log(`${"".padEnd(10)} while the queue plays: Ctrl+K to the focused frame ${figures(openings)}; a letter to the updated list ${figures(letters)} over ${letters.length} letters; ${changes} track changes, the longest gap between frames ${gaps.longest.toFixed(1)} ms, gaps above 50 ms with the events inside them: ${marked.slice(0, 20).join(", ")}${marked.length > 20 ? " …" : ""}`);
  } finally {
    await pressKeys(client, escapeKey);
    await invoke(client, "pause_track");
  }
}

// Marks, for each queue change the page is told of, when the page's listeners are done with it
// (this one is registered last), when a task queued then runs (the redraws the change started in
// tasks of their own before it), when the next frame's callbacks start and when that frame's
// paint is done; and, as frameGapScript does, the gaps between frames above 30 ms.
const trackChangeScript = `
  const marks = { changes: [], gaps: [], stop: false };
  window.__zunoTrackChanges = marks;
  const started = performance.now();
  window.__ZUNO_IPC__.listen("queue:changed", () => {
    if (marks.stop) return;
    const change = { at: performance.now() - started, freed: null, framed: null, painted: null };
    marks.changes.push(change);
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      change.freed = performance.now() - started;
      channel.port1.close();
    };
    channel.port2.postMessage(null);
    requestAnimationFrame(() => {
      change.framed = performance.now() - started;
      const paint = new MessageChannel();
      paint.port1.onmessage = () => {
        change.painted = performance.now() - started;
        paint.port1.close();
      };
      paint.port2.postMessage(null);
    });
  });
  let previous = null;
  const frame = (time) => {
    if (marks.stop) return;
    if (previous !== null && time - previous > 30) marks.gaps.push([previous - started, time - previous]);
    previous = time;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  return null;`;

/** Track changes over a queue of 20 songs of the library, then over the queue of the whole
 * library (the fixture's songs last 1.5 s), while the Home screen shows with the side panel's
 * queue: for each change the gap between the frames around it (the page's whole work for it, the
 * event's own task included), and from the end of the page's listeners to the next free task, the
 * next frame and the end of its paint; beside them the web process's processor time. The queue
 * of the whole library is left paused, as the rows after this one expect. */
async function trackChangeRows(client, run, trackCount) {
  const ids = await invoke(client, "tracks_ids", { args: { ...trackPageArgs({}).args, offset: 0, limit: 20 } });
  await client.executeScript(pathLinkScript, ["/home"]);
  await click(client, "#zuno-bench-path");
  const web = await waitFor(() => descendants(run.pid).find((pid) => programOf(pid)?.endsWith("/WebKitWebProcess")), 10_000, "the web process");
  const measure = async (label, wantedChanges) => {
    await invoke(client, "resume_track");
    await waitFor(async () => (await invoke(client, "get_audio_state")).status === "playing" || null, 15_000, `playback of ${label}`, 50);
    await client.executeScript(trackChangeScript, []);
    // The web process's processor time over the changes, the seek bar's running position and
    // the queue list's rows included: less bent by a loaded machine than the frames' wall times.
    const cpuBefore = cpuSeconds(web);
    const cpuStarted = Date.now();
    const held = await waitFor(async () => {
      const marks = await client.executeScript("return window.__zunoTrackChanges", []);
      return marks.changes.filter((one) => one.painted !== null).length >= wantedChanges ? marks : null;
    }, 120_000, `track changes over ${label}`, 200);
    const cpuMs = (cpuSeconds(web) - cpuBefore) * 1000;
    const wallMs = Date.now() - cpuStarted;
    await client.executeScript("window.__zunoTrackChanges.stop = true; return null", []);
    await invoke(client, "pause_track");
    const changes = held.changes.filter((one) => one.painted !== null);
    // The gap between frames that holds the change: the frame before it to the frame after it.
    const around = changes.map((one) => held.gaps.find(([at, gap]) => one.at > at && one.at <= at + gap)?.[1] ?? 0);
    const part = (to) => changes.map((one) => one[to] - one.at);
    console.log(`${"".padEnd(10)} over ${label} (${changes.length} changes): the gap between frames around it ${figures(around)}, each ${around.map((value) => value.toFixed(0)).join(" ")} ms (goal: no task above 50 ms); after the page's listeners to a free task ${figures(part("freed"))}, to the next frame ${figures(part("framed"))}, to its painted end ${figures(part("painted"))}; the web process ${(cpuMs / held.changes.length).toFixed(0)} ms of processor time a change (${((cpuMs / wallMs) * 100).toFixed(1)} % of a core over ${(wallMs / 1000).toFixed(1)} s); load ${loadavg().map((value) => value.toFixed(2)).join(" ")}`);
  };
  console.log("Track change");
  await invoke(client, "play_queue", { trackIds: ids, startIndex: 0, source: { kind: "tracks", id: null, label: "" } });
  try {
    await measure("a 20-entry queue", 10);
  } finally {
    await playQueueOfLibrary(client, trackCount);
  }
  await measure(`the ${trackCount}-entry queue`, 6);
}

/** The kept profile's playlists for the palette's Playlists row: topped up to 1,000, empty ones
 * beside the Playlists row's 200. */
async function ensureManyPlaylists(client) {
  const have = (await invoke(client, "playlist_list")).length;
  for (let p = have; p < palettePlaylistCount; p++) await invoke(client, "playlist_create", { name: `Palette playlist ${p + 1}`, description: null, trackIds: [] });
}
const palettePlaylistCount = 1000;

/** The kept profile's lyrics for the Lyrics tab row, saved once for the first 500 songs and indexed:
 * every song's lines hold "lantern" and a word of its own. */
async function ensureIndexedLyrics(client) {
  const settings = await invoke(client, "get_settings");
  if (!settings.lyrics.indexForSearch) await invoke(client, "update_settings", { update: { group: "lyrics", value: { ...settings.lyrics, indexForSearch: true } } });
  const probe = await invoke(client, "lyrics_search", { query: "lantern", limit: null });
  if (probe.hits.length === 0) {
    const ids = await invoke(client, "tracks_ids", { args: { ...trackPageArgs({}).args, offset: 0, limit: lyricsSongCount } });
    for (const [i, trackId] of ids.entries()) {
      const lines = [{ startMs: null, text: `A lantern over the water ${100 + (i % 900)}` }, { startMs: null, text: "and the field of glass" }];
      await invoke(client, "lyrics_save_user", { trackId, lines });
    }
  }
  await waitFor(async () => ((await invoke(client, "lyrics_search", { query: "lantern", limit: null })).pending === 0 ? true : null), 600_000, "the lyrics index to catch up", 1_000);
}
const lyricsSongCount = 500;

// Arms the Search screen's Lyrics tab for one typed query: the time of each key and the frame at
// which the hits of the whole query are drawn (their list is labelled with the query).
const lyricsArmScript = `
  const [query] = arguments;
  const marks = { lastKey: null, lastKeyHandled: null, drawn: null };
  window.__zunoLyricsMarks = marks;
  const onKey = (event) => { marks.lastKey = event.timeStamp; marks.lastKeyHandled = performance.now(); };
  document.addEventListener("keydown", onKey, { capture: true });
  const label = "Lyrics matching \u201c" + query + "\u201d";
  const frame = (time) => {
    const list = document.querySelector('[data-zuno="search"] [data-zuno-part="lyrics-hits"] ul');
    if (marks.lastKey !== null && list?.getAttribute("aria-label") === label && list.querySelector('[data-zuno="search-row"]')) {
      marks.drawn = time;
      document.removeEventListener("keydown", onKey, { capture: true });
      return;
    }
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  return null;`;

/** The Lyrics tab: typed queries from the last key to the drawn hits, less the box's 200 ms pause,
 * beside `lyrics_search` and the hits' `tracks_by_ids` alone, and the CPU time the main threads of
 * the program and its web process spend on a typed query until its hits are drawn (less noisy
 * than the wall time on a loaded machine). */
async function lyricsTabRows(client, programPid) {
  const web = await waitFor(() => descendants(programPid).find((pid) => programOf(pid)?.endsWith("/WebKitWebProcess")), 10_000, "the web process");
  // The main threads only, where the page runs and the core's replies reach it (the program's
  // other threads play, index and read meanwhile, whatever the page does).
  const mainThread = (pid) => cpuSeconds(`${pid}/task/${pid}`);
  const cpu = () => (mainThread(programPid) + mainThread(web)) * 1000;
  const spent = [];
  await client.executeScript(pathLinkScript, [`/search?tab=${encodeURIComponent(JSON.stringify("lyrics"))}`]);
  await click(client, "#zuno-bench-path");
  const box = '[data-zuno="search"] [data-zuno-part="input"]';
  const field = await waitFor(async () => {
    const found = await client.findElements("css selector", box);
    return found.length === 1 ? found[0]["element-6066-11e4-a52e-4f735466cecf"] : undefined;
  }, 15_000, "the search box", 50);
  const drawn = [];
  const alone = [];
  const keyWait = [];
  const afterHandled = [];
  for (let i = 0; i < navigations; i++) {
    // Only the numbers the kept lyrics hold (100 up to 100 + lyricsSongCount - 1).
    const query = `lantern ${100 + ((i * 37) % Math.min(900, lyricsSongCount))}`;
    await client.elementSendKeys(field, "\uE00C");
    await waitFor(() => client.executeScript("return new URL(location.href).searchParams.get('q') === null || null", []), 15_000, "the query to leave the address", 20);
    await client.executeScript(lyricsArmScript, [query]);
    const cpuBefore = cpu();
    await client.elementSendKeys(field, query);
    const marks = await waitFor(async () => {
      const held = await client.executeScript("return window.__zunoLyricsMarks", []);
      return held.drawn !== null ? held : null;
    }, 15_000, `the lyrics hits of "${query}"`, 20);
    spent.push(cpu() - cpuBefore);
    drawn.push(marks.drawn - marks.lastKey - 200);
    keyWait.push(marks.lastKeyHandled - marks.lastKey);
    afterHandled.push(marks.drawn - marks.lastKeyHandled - 200);
    const answer = await invoke(client, "lyrics_search", { query, limit: null });
    const search = await client.executeAsyncScript(commandScript, ["lyrics_search", { query, limit: null }]);
    const rows = await client.executeAsyncScript(commandScript, ["tracks_by_ids", { ids: [...new Set(answer.hits.map((hit) => hit.trackId))].sort((a, b) => a - b) }]);
    if (typeof search !== "number" || typeof rows !== "number") throw new Error("lyrics_search or tracks_by_ids failed");
    alone.push(search + rows);
  }
  const over = drawn.map((value, i) => value - alone[i]);
  // The driver sends the whole query at once and WebKitGTK stamps its keys with about the moment
  // it sent them, while the browser hands the page one key after the other: the last key's time
  // is when the page got it, and the figures from its event time are kept beside.
  const overFromReceipt = afterHandled.map((value, i) => value - alone[i]);
  console.log(`Lyrics tab the last key the page gets to the drawn hits, less 200 and the two calls alone ${figures(overFromReceipt)} (goal p95 <= 50); load ${loadavg().map((value) => value.toFixed(2)).join(" ")}`);
  console.log(`${"".padEnd(10)} lyrics_search + tracks_by_ids alone ${figures(alone)} | from the last key's event time (as before, with the browser's handing over of the keys): hits less 200 ${figures(drawn)}, less the two calls ${figures(over)} | that key's event time to the page getting it ${figures(keyWait)}`);
  console.log(`${"".padEnd(10)} CPU of the program's and its web process's main threads from the typed query to its drawn hits ${figures(spent)}`);
}

// Arms the palette for one typed query: each key's event time and the moment the page got it, the
// key that completed the typed text (the field then holds it whole), and the first frame after
// that key whose Playlists section lists the playlist the query names. The driver types the whole
// name at once and WebKitGTK stamps every one of its keys with about the moment the driver sent
// them, while the browser hands the page one key after the other some tens of milliseconds apart;
// the last key's own time is therefore when the page got it, and its event time is kept beside it.
const palettePlaylistArmScript = `
  const [name, typed, fieldSelector] = arguments;
  const field = document.querySelector(fieldSelector);
  const marks = { firstKey: null, firstKeyHandled: null, key: null, keyHandled: null, lastKey: null, lastKeyHandled: null, keys: 0, shown: null };
  window.__zunoPalettePlaylists = marks;
  const onKey = (event) => {
    marks.keys += 1;
    marks.key = event.timeStamp;
    marks.keyHandled = performance.now();
    if (marks.firstKey === null) {
      marks.firstKey = marks.key;
      marks.firstKeyHandled = marks.keyHandled;
    }
  };
  // The input of the key that completed the text follows that key's own key down.
  const onInput = () => {
    if (marks.lastKey !== null || field.value !== typed) return;
    marks.lastKey = marks.key;
    marks.lastKeyHandled = marks.keyHandled;
  };
  document.addEventListener("keydown", onKey, { capture: true });
  field.addEventListener("input", onInput);
  const frame = (time) => {
    if (marks.lastKeyHandled !== null && time >= marks.lastKeyHandled) {
      const labels = [...document.querySelectorAll('[data-zuno="command-palette-dialog"] [data-group="search-playlists"] [data-zuno-part="option"] span.truncate:first-child')];
      if (labels.some((label) => label.textContent === name)) {
        marks.shown = time;
        document.removeEventListener("keydown", onKey, { capture: true });
        field.removeEventListener("input", onInput);
        return;
      }
    }
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  return null;`;

/** The palette over 1,000 playlists: from the last key the page gets to the first frame after it
 * with the drawn Playlists section, against the music sections' 200 ms wait (their wait starts
 * from that key). Each query is the whole name of one of the palette's own playlists, as the
 * profile holds them (their numbers follow the playlists made before them), and the row waits for
 * that name itself, not for a longer one that begins with it. Beside it the former figure, from
 * the last key's event time, which holds the browser's handing over of the typed keys. */
async function palettePlaylistRows(client) {
  const names = (await invoke(client, "playlist_list")).map((playlist) => playlist.name).filter((name) => name.startsWith("Palette playlist "));
  if (names.length === 0) throw new Error("the profile holds none of the palette's playlists");
  await client.executeScript(pathLinkScript, ["/home"]);
  await click(client, "#zuno-bench-path");
  // A closed palette stays in the page, no longer modal: only the open one's field counts.
  const fieldSelector = '[data-zuno="command-palette-dialog"][aria-modal="true"] [data-zuno-part="input"]';
  const shown = [];
  const fromEventTime = [];
  const keyWait = [];
  const delivery = [];
  const stampSpread = [];
  for (let i = 0; i < navigations; i++) {
    await client.executeScript("document.activeElement?.blur(); return null", []);
    await client.performActions([{ type: "key", id: "keyboard", actions: ctrlK }]);
    await client.releaseActions();
    const field = await waitFor(async () => {
      const found = await client.findElements("css selector", fieldSelector);
      return found.length === 1 ? found[0]["element-6066-11e4-a52e-4f735466cecf"] : undefined;
    }, 15_000, "the palette's field", 20);
    const name = names[(i * 97) % names.length];
    const typed = name.toLowerCase();
    await client.executeScript(palettePlaylistArmScript, [name, typed, fieldSelector]);
    await client.elementSendKeys(field, typed);
    const marks = await shownMarks(client, "__zunoPalettePlaylists", 15_000, `"${name}" under Playlists`);
    shown.push(marks.shown - marks.lastKeyHandled - 200);
    fromEventTime.push(marks.shown - marks.lastKey - 200);
    keyWait.push(marks.lastKeyHandled - marks.lastKey);
    delivery.push(marks.lastKeyHandled - marks.firstKeyHandled);
    stampSpread.push(marks.lastKey - marks.firstKey);
    await pressKeys(client, escapeKey);
    await waitFor(() => client.executeScript('return document.querySelector(\'[data-zuno="command-palette-dialog"][aria-modal="true"]\') === null || null', []), 15_000, "the palette to close", 20);
  }
  console.log(`Palette with ${palettePlaylistCount} playlists, the last key the page gets to the drawn Playlists section less 200 ${figures(shown)} (goal p95 <= 50); load ${loadavg().map((value) => value.toFixed(2)).join(" ")}`);
  console.log(`${"".padEnd(10)} the same from the last key's event time (as before, with the browser's handing over of the keys) ${figures(fromEventTime)}`);
  console.log(`${"".padEnd(10)} the last key's event time to the page getting it ${figures(keyWait)} | the typed keys' event times from first to last ${figures(stampSpread)}, the page getting them from first to last ${figures(delivery)}`);
}

/** Typed queries of 1, 3 and 8 characters on the Search screen, each another query. */
async function typingRows(client, run) {
  const web = await waitFor(() => descendants(run.pid).find((pid) => programOf(pid)?.endsWith("/WebKitWebProcess")), 10_000, "the web process");
  await client.executeScript(pathLinkScript, ["/search"]);
  await click(client, "#zuno-bench-path");
  const box = '[data-zuno="search"] [data-zuno-part="input"]';
  const field = await waitFor(
    async () => {
      const found = await client.findElements("css selector", box);
      return found.length === 1 ? found[0]["element-6066-11e4-a52e-4f735466cecf"] : undefined;
    },
    15_000,
    "the search box",
    50,
  );
  console.log(`the search preview while typing, ${navigations} queries of each length (ms)`);
  for (const length of [1, 3, 8]) {
    const preview = [];
    const afterHandled = [];
    const keyWait = [];
    const slowest = [];
    const gaps = [];
    const webCpu = [];
    const askWait = [];
    const pageCalls = [];
    const afterAnswer = [];
    for (let i = 0; i < navigations; i++) {
      // Queries apart from the Search row's, which the cache may still hold.
      const query = searchQueryOf(length, i + 40);
      // An empty box (Escape empties it), and the address without a query, before each query.
      await client.elementSendKeys(field, "\uE00C");
      await waitFor(() => client.executeScript("return new URL(location.href).searchParams.get('q') === null || null", []), 15_000, "the query to leave the address", 20);
      await client.executeScript(typingArmScript, [query]);
      const cpuBefore = cpuSeconds(web);
      await client.elementSendKeys(field, query);
      const marks = await waitFor(
        async () => {
          const held = await client.executeScript("return window.__zunoTypingMarks", []);
          return held.drawn !== null ? held : null;
        },
        15_000,
        `the preview of "${query}"`,
        20,
      );
      // The web process's CPU from the first key to the drawn preview, with the driver's polls.
      webCpu.push((cpuSeconds(web) - cpuBefore) * 1000);
      preview.push(marks.drawn - marks.lastKey - 200);
      afterHandled.push(marks.drawn - marks.lastKeyHandled - 200);
      keyWait.push(marks.lastKeyHandled - marks.lastKey);
      gaps.push(marks.longestGap);
      if (marks.ask !== null && marks.answer !== null) {
        askWait.push(marks.ask - marks.lastKeyHandled - 200);
        pageCalls.push(marks.answer - marks.ask);
        afterAnswer.push(marks.drawn - marks.answer);
      }
      let longest = 0;
      for (const [name, args] of previewCommands(query)) {
        const ms = await client.executeAsyncScript(commandScript, [name, args]);
        if (typeof ms !== "number") throw new Error(`${name} failed: ${ms.error}`);
        longest = Math.max(longest, ms);
      }
      slowest.push(longest);
    }
    const over = preview.map((value, i) => value - slowest[i]);
    // The driver sends the whole query at once and WebKitGTK stamps its keys with about the moment
    // it sent them, while the browser hands the page one key after the other: the last key's time
    // is when the page got it, and the figures from its event time are kept beside.
    const overFromReceipt = afterHandled.map((value, i) => value - slowest[i]);
    console.log(`${String(length).padStart(2)} characters  the last key the page gets to the drawn preview, less 200 and the slowest call ${figures(overFromReceipt)} (goal p95 <= 50) | slowest call alone ${figures(slowest)} | the row's first query ${overFromReceipt[0].toFixed(1)}`);
    console.log(`${"".padEnd(14)} from the last key's event time (as before, with the browser's handing over of the keys): last key to drawn preview less 200 ${figures(preview)}, less the slowest call ${figures(over)} | that key's event time to the page getting it ${figures(keyWait)}`);
    if (pageCalls.length > 0) {
      console.log(`${"".padEnd(14)} the page's ask after the pause ${figures(askWait)} | its three calls as the page gets them ${figures(pageCalls)} | their answer to the drawn preview ${figures(afterAnswer)}`);
    }
    console.log(`${"".padEnd(14)} longest frame gap while typing max ${Math.max(...gaps).toFixed(1)} ${figures(gaps)} (goal: no task above 50) | the web process's CPU a query, from the first key to the drawn preview ${figures(webCpu)}`);
  }
}

// One theme change from the page's bridge: the settings write, then each frame until the root's
// background is the new theme's; gives the time from the call to that frame, with where it went:
// the settings event reaching the page, the end of the turn in which the applier wrote (its mark
// on the root's density), that frame's callback, and the end of that frame's rendering.
const themeChangeScript = `
  const done = arguments[arguments.length - 1];
  const [appearance, background] = arguments;
  const root = document.documentElement;
  const marks = { event: null, applied: null };
  const start = performance.now();
  const stop = window.__ZUNO_IPC__.listen("settings:changed", () => { if (marks.event === null) marks.event = performance.now() - start; });
  const observer = new MutationObserver(() => { if (marks.applied === null) marks.applied = performance.now() - start; });
  observer.observe(root, { attributeFilter: ["data-density"] });
  const frame = (time) => {
    const callback = performance.now() - start;
    if (getComputedStyle(root).getPropertyValue("--background").trim() !== background) {
      requestAnimationFrame(frame);
      return;
    }
    observer.disconnect();
    stop();
    const channel = new MessageChannel();
    channel.port1.onmessage = () => done({ ms: time - start, ...marks, callback, rendered: performance.now() - start });
    channel.port2.postMessage(null);
  };
  requestAnimationFrame(frame);
  window.__ZUNO_IPC__.invoke("update_settings", { update: { group: "appearance", value: appearance } }).catch((error) => done({ error: String(error?.message ?? error) }));`;

/** Switches between two built-in themes over the Tracks screen of the whole library. */
async function themeRows(client) {
  await click(client, '[data-zuno="sidebar"] a[href$="/tracks"]');
  await waitFor(() => client.executeScript("return document.querySelector('[data-zuno=\"track-row\"]') !== null", []), 30_000, "the Tracks screen's rows", 50);
  const catalog = await invoke(client, "load_themes");
  const backgroundOf = (id) => catalog.themes.find((theme) => theme.id === id)?.colors.background;
  const settings = await invoke(client, "get_settings");
  const painted = [];
  const parts = { event: [], applied: [], callback: [], rendered: [] };
  for (let i = 0; i < navigations; i++) {
    const id = i % 2 === 0 ? "linen" : "rirev";
    const marks = await client.executeAsyncScript(themeChangeScript, [{ ...settings.appearance, activeThemeId: id }, backgroundOf(id)]);
    if (typeof marks?.ms !== "number") throw new Error(`the theme change failed: ${marks?.error}`);
    painted.push(marks.ms);
    for (const [name, values] of Object.entries(parts)) if (typeof marks[name] === "number") values.push(marks[name]);
    // Each change from a still window: what the last one started (transitions run up to 320 ms)
    // is over before the next.
    await sleep(500);
  }
  await invoke(client, "update_settings", { update: { group: "appearance", value: settings.appearance } });
  console.log(`Theme      change over the Tracks screen to the first frame in its colours ${figures(painted)} (goal p95 <= 100)`);
  console.log(`${"".padEnd(10)} from the call: the settings event ${figures(parts.event)} | the applier's turn ended ${figures(parts.applied)} | that frame's callback ${figures(parts.callback)} | its rendering done ${figures(parts.rendered)}`);
}

// Arms the page for the next click on Play: the click's event time, and the time of the first
// queue change that carries the expected number of entries.
const armPlayScript = `
  const [count] = arguments;
  const marks = { click: null, queued: null };
  window.__zunoPlayMarks = marks;
  document.addEventListener("click", (event) => { marks.click = event.timeStamp; }, { capture: true, once: true });
  const stop = window.__ZUNO_IPC__.listen("queue:changed", (message) => {
    if (marks.click !== null && message.payload?.entries?.length === count) {
      marks.queued = performance.now();
      stop();
    }
  });
  return null;`;

/**
 * Play on the library's root: from the click to the queue of the first 50,000 songs, and each of
 * its calls alone (five windows of \`tracks_ids\`, then \`play_queue\`).
 */
async function timeFolderPlay(client, rootId) {
  const runs = Math.min(navigations, 10);
  const args = (offset) => ({
    args: { ...trackPageArgs({ rootId, folder: { relPath: "", recursive: true } }).args, offset, limit: 10_000 },
  });
  const endToEnd = [];
  const windows = [];
  const queue = [];
  const play = '[data-zuno="folder-pane"] [data-zuno-part="actions"] [data-zuno-part="play"]:not([disabled])';
  for (let i = 0; i < runs; i++) {
    await client.executeScript(pathLinkScript, [`/folders?root=${rootId}`]);
    await click(client, "#zuno-bench-path");
    await waitFor(() => client.executeScript("return document.querySelector(arguments[0]) !== null", [play]), 15_000, "Play on the root", 20);
    await client.executeScript(armPlayScript, [50_000]);
    await click(client, play);
    const marks = await waitFor(
      async () => {
        const held = await client.executeScript("return window.__zunoPlayMarks", []);
        return held.queued !== null ? held : null;
      },
      60_000,
      "the root's songs in the queue",
      20,
    );
    endToEnd.push(marks.queued - marks.click);
    const ids = [];
    let windowsMs = 0;
    for (let offset = 0; offset < 50_000; offset += 10_000) {
      const start = Date.now();
      ids.push(...(await invoke(client, "tracks_ids", args(offset))));
      const ms = Date.now() - start;
      windows.push(ms);
      windowsMs += ms;
    }
    const start = Date.now();
    await invoke(client, "play_queue", { trackIds: ids, startIndex: 0, source: { kind: "tracks", id: null, label: "" } });
    queue.push(Date.now() - start);
    console.log(`${"".padEnd(10)} run ${i + 1}: five tracks_ids windows ${windowsMs} ms, then play_queue of ${ids.length} ids`);
    await client.executeAsyncScript("const done = arguments[arguments.length - 1]; window.__ZUNO_IPC__.invoke('pause_track').then(() => done(null), () => done(null));", []);
  }
  console.log(`Play root  click to the queue of 50,000 ${figures(endToEnd)}`);
  console.log(`${"".padEnd(10)} one tracks_ids window of 10,000 through invoke ${figures(windows)}`);
  console.log(`${"".padEnd(10)} play_queue of 50,000 ids through invoke ${figures(queue)}`);
}

// Arms the page for Restore in the backup dialog: the click's event time, then each animation
// frame until the report is drawn. Beside them, in the page: the time the answer came (the page's
// mark "zuno:restore-answer", where the page sets it), the report's commit (a mutation observer,
// called as the render commits it) and the last "collections changed" event, which the core sends
// just before its answer (so from it to the drawn report is at least the page's share).
const armRestoreScript = `
  const marks = { click: null, report: null, answer: null, committed: null, lastEvent: null };
  window.__zunoRestoreMarks = marks;
  const report = '[data-zuno="backup-restore-dialog"] [data-zuno-part="report"]';
  const stop = window.__ZUNO_IPC__.listen("collections:changed", () => (marks.lastEvent = performance.now()));
  const observer = new MutationObserver(() => {
    if (marks.committed !== null || !document.querySelector(report)) return;
    marks.committed = performance.now();
    observer.disconnect();
  });
  observer.observe(document.body, { childList: true, subtree: true });
  performance.clearMarks("zuno:restore-answer");
  document.addEventListener("click", (event) => {
    marks.click = event.timeStamp;
    const frame = (time) => {
      if (document.querySelector(report)) {
        marks.report = time;
        marks.answer = performance.getEntriesByName("zuno:restore-answer").at(-1)?.startTime ?? null;
        stop();
      } else requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }, { capture: true, once: true });
  return null;`;

/** The in-page spans of one run: from the answer (where the page marks it), from the commit and
 * from `from` (another in-page time) to the drawn frame `drawn`. */
function inPageSpans(marks, drawn, spans) {
  if (marks.answer !== null) spans.answer.push(drawn - marks.answer);
  if (marks.committed !== null) spans.commit.push(drawn - marks.committed);
  if (spans.event && marks.lastEvent !== null) spans.event.push(drawn - marks.lastEvent);
}

/** Prints the in-page spans beside a row's figures; the answer's only where the page marks it. */
function printInPageSpans(spans, drawnWhat) {
  const pad = "".padEnd(10);
  if (spans.answer.length > 0) console.log(`${pad} in the page, the answer to the drawn ${drawnWhat} ${figures(spans.answer)}, against the goal of p95 <= 100 ms`);
  else console.log(`${pad} in the page, the answer to the drawn ${drawnWhat}: not marked by this page`);
  if (spans.event) console.log(`${pad} in the page, the last collections:changed (just before the answer) to the drawn ${drawnWhat} ${figures(spans.event)}`);
  console.log(`${pad} in the page, the ${drawnWhat}'s commit to its drawn frame ${figures(spans.commit)}`);
}

// Opens the waiting backup through the page's bridge and restores it, timed in the page.
const restoreAloneScript = `
  const done = arguments[arguments.length - 1];
  const [choice] = arguments;
  window.__ZUNO_IPC__.invoke("backup_open", {}).then((preview) => {
    const start = performance.now();
    return window.__ZUNO_IPC__.invoke("backup_restore", { token: preview.token, choice }).then(() => done(performance.now() - start));
  }).catch((error) => done({ error: String(error?.message ?? error) }));`;

/** Clicks the button inside `scope` whose text is `text`, once it is there, as the page's own click. */
const clickText = (client, scope, text) =>
  waitFor(
    () =>
      client.executeScript(
        `const button = [...document.querySelectorAll(arguments[0] + " button")].find((each) => each.textContent.trim() === arguments[1]);
         button?.click();
         return button !== undefined;`,
        [scope, text],
      ),
    30_000,
    `the button "${text}"`,
    20,
  );

// True once nothing of the elements the selector finds is animating any more.
const dialogSettledScript = `
  return [...document.querySelectorAll(arguments[0])].every((node) => node.getAnimations({ subtree: true }).every((animation) => animation.playState !== "running")) || null;`;

/** Waits until the selector finds something. */
const shown = (client, selector, what, timeout = 30_000) =>
  waitFor(() => client.executeScript("return document.querySelector(arguments[0]) !== null", [selector]), timeout, what, 20);

/**
 * The backup dialog's Restore with the Tracks screen visited just before: from the click to the
 * drawn report, while every query of the page is read again behind it; the restore alone through
 * invoke; and, after closing the report, the Tracks screen's first rows drawn again.
 */
async function timeRestoreReport(client) {
  const runs = Math.min(navigations, 20);
  const file = join(profileFolder, "bench-backup.json");
  if (!existsSync(file)) {
    profile.answerDialogs([file]);
    if (!(await invoke(client, "export_backup", { includeHistory: false }))) throw new Error("the backup's save dialog found no answer");
  }
  const dialog = '[data-zuno="backup-restore-dialog"]';
  const rows = '[data-zuno="track-row"]';
  const toReport = [];
  const alone = [];
  const tracksAgain = [];
  const spans = { answer: [], commit: [], event: [] };
  for (let i = 0; i < runs; i++) {
    await client.executeScript(pathLinkScript, ["/tracks"]);
    await click(client, "#zuno-bench-path");
    await shown(client, rows, "the Tracks screen's rows");
    await client.executeScript(pathLinkScript, [`/settings?section=${encodeURIComponent(JSON.stringify("library"))}`]);
    await click(client, "#zuno-bench-path");
    await shown(client, "#setting-backup", "the backup section");
    profile.answerDialogs([file]);
    await clickText(client, "#setting-backup", "Restore from a backup…");
    await shown(client, `${dialog} [data-zuno-part="row"]`, "the restore dialog");
    // Restore is pressed once the dialog has finished opening: its animations, redrawn frame by
    // frame in a window without a GPU, are no part of the restore.
    await waitFor(() => client.executeScript(dialogSettledScript, [`${dialog}, [data-zuno="backup-restore-dialog-overlay"]`]), 15_000, "the restore dialog's opening", 20);
    const choice = await client.executeScript(
      `return Object.fromEntries([...document.querySelectorAll(arguments[0] + ' [data-zuno-part="row"]')].map((row) => [row.dataset.section, row.querySelector("input").checked]));`,
      [dialog],
    );
    await client.executeScript(armRestoreScript, []);
    await clickText(client, dialog, "Restore");
    const marks = await waitFor(
      async () => {
        const held = await client.executeScript("return window.__zunoRestoreMarks", []);
        return held.report !== null ? held : null;
      },
      60_000,
      "the restore's report",
      20,
    );
    toReport.push(marks.report - marks.click);
    inPageSpans(marks, marks.report, spans);
    await clickText(client, dialog, "Close");
    await waitFor(() => client.executeScript("return document.querySelector(arguments[0]) === null", [dialog]), 15_000, "the dialog to close", 20);
    await client.executeScript(armScript, [rows, rows]);
    await client.executeScript(pathLinkScript, ["/tracks"]);
    await click(client, "#zuno-bench-path");
    const back = await waitFor(
      async () => {
        const held = await client.executeScript("return window.__zunoScreenMarks", []);
        return held.content !== null ? held : null;
      },
      60_000,
      "the Tracks screen's rows again",
      20,
    );
    tracksAgain.push(back.content - back.click);
    profile.answerDialogs([file]);
    const ms = await client.executeAsyncScript(restoreAloneScript, [choice]);
    if (typeof ms !== "number") throw new Error(`backup_restore failed: ${ms.error}`);
    alone.push(ms);
    await invoke(client, "backup_discard");
  }
  console.log(`Restore    click to the drawn report ${figures(toReport)}`);
  console.log(`${"".padEnd(10)} backup_restore alone through invoke ${figures(alone)}`);
  const share = toReport.map((value, i) => value - (alone[i] ?? 0));
  console.log(`${"".padEnd(10)} the answer to the drawn report (the page's share) ${figures(share)}, against the goal of p95 <= 100 ms`);
  printInPageSpans(spans, "report");
  console.log(`${"".padEnd(10)} the Tracks screen's first rows drawn again after the report ${figures(tracksAgain)}`);
}

// The shown import dialog: the page may keep it in the document, hidden, while it is closed.
const importDialog = '[data-zuno="playlist-import-dialog"][aria-modal="true"]';

// Arms the page for "Import playlist file…": the click's event time, then each animation frame
// until the import dialog shows its summary; beside them, in the page, the time the answer came
// (the page's mark "zuno:import-answer", where the page sets it) and the dialog's commit.
const armImportScript = `
  const marks = { click: null, dialog: null, answer: null, committed: null, lastEvent: null };
  window.__zunoImportMarks = marks;
  const summary = arguments[0] + ' [data-zuno-part="summary"]';
  const observer = new MutationObserver(() => {
    if (marks.committed !== null || !document.querySelector(summary)) return;
    marks.committed = performance.now();
    observer.disconnect();
  });
  observer.observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: ["aria-modal"] });
  performance.clearMarks("zuno:import-answer");
  document.addEventListener("click", (event) => {
    marks.click = event.timeStamp;
    const frame = (time) => {
      if (document.querySelector(summary)) {
        marks.dialog = time;
        marks.answer = performance.getEntriesByName("zuno:import-answer").at(-1)?.startTime ?? null;
      } else requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }, { capture: true, once: true });
  return null;`;

/** Up to `count` audio file paths of the library folder, in the folder walk's order. */
function libraryPaths(count) {
  const paths = [];
  const walk = (folder) => {
    for (const entry of readdirSync(folder, { withFileTypes: true }).sort((a, b) => a.name.localeCompare(b.name))) {
      if (paths.length >= count) return;
      const path = join(folder, entry.name);
      if (entry.isDirectory()) walk(path);
      else if (/\.(flac|mp3|ogg|opus|m4a|wav)$/i.test(entry.name)) paths.push(path);
    }
  };
  walk(libraryFolder);
  return paths;
}

/**
 * A 10,000-line M3U8 file of the library's files opened through the Playlists screen's "Import
 * playlist file…": from the click to the drawn dialog, less `playlist_import_open` alone through
 * invoke (the page's share, from the answer to the dialog drawn).
 */
async function timeImportDialog(client) {
  const runs = Math.min(navigations, 20);
  const file = join(profileFolder, "bench-import.m3u8");
  const paths = libraryPaths(10_000);
  writeFileSync(file, ["#EXTM3U", ...paths.flatMap((path, i) => [`#EXTINF:180,Artist - Song ${i}`, path])].join("\n") + "\n");
  const dialog = importDialog;
  const toDialog = [];
  const alone = [];
  const spans = { answer: [], commit: [] };
  for (let i = 0; i < runs; i++) {
    await client.executeScript(pathLinkScript, ["/playlists"]);
    await click(client, "#zuno-bench-path");
    await shown(client, '[data-zuno="playlists"]', "the Playlists screen");
    // Import is pressed once the screen shows its playlists, as the user sees them: the screen's
    // own first render is no part of the dialog.
    await shown(client, '[data-zuno="playlists"] [data-zuno="playlist-index-tile"]', "the Playlists screen's tiles");
    profile.answerDialogs([file]);
    await client.executeScript(armImportScript, [importDialog]);
    await clickText(client, '[data-zuno="playlists"]', "Import playlist file…");
    const marks = await waitFor(
      async () => {
        const held = await client.executeScript("return window.__zunoImportMarks", []);
        return held.dialog !== null ? held : null;
      },
      60_000,
      "the import dialog",
      20,
    );
    toDialog.push(marks.dialog - marks.click);
    inPageSpans(marks, marks.dialog, spans);
    await clickText(client, dialog, "Cancel");
    await waitFor(() => client.executeScript("return document.querySelector(arguments[0]) === null", [dialog]), 15_000, "the dialog to close", 20);
    profile.answerDialogs([file]);
    const ms = await client.executeAsyncScript(commandScript, ["playlist_import_open", {}]);
    if (typeof ms !== "number") throw new Error(`playlist_import_open failed: ${ms.error}`);
    alone.push(ms);
    await invoke(client, "playlist_import_discard");
  }
  console.log(`Import     click to the drawn dialog of ${paths.length} entries ${figures(toDialog)}`);
  console.log(`${"".padEnd(10)} playlist_import_open alone through invoke ${figures(alone)}`);
  const share = toDialog.map((value, i) => value - (alone[i] ?? 0));
  console.log(`${"".padEnd(10)} the answer to the drawn dialog (the page's share) ${figures(share)}, against the goal of p95 <= 100 ms`);
  printInPageSpans(spans, "dialog");
}

// Arms the smart playlist editor for one edit: the time of the last input in the rule's value,
// then each animation frame until the preview's total line is drawn for the current rules (no
// longer marked busy).
const armSmartPreviewScript = `
  const marks = { edit: null, drawn: null };
  window.__zunoSmartMarks = marks;
  const editor = document.querySelector('[data-zuno="smart-playlist-editor"]');
  editor.addEventListener("input", (event) => {
    marks.edit = event.timeStamp;
    marks.drawn = null;
    const frame = (time) => {
      const total = editor.querySelector('[data-preview="total"]');
      if (total && !total.hasAttribute("data-busy")) marks.drawn = time;
      else requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }, { capture: true });
  return null;`;

/**
 * The smart playlist editor over the library: a rule on the title, one letter typed into its value
 * each time: from that edit to the drawn preview (the 350 ms wait included), beside
 * `playlist_smart_preview` alone through invoke for the same rules.
 */
async function timeSmartPreview(client) {
  const runs = Math.min(navigations, 20);
  const editor = '[data-zuno="smart-playlist-editor"]';
  await client.executeScript(pathLinkScript, ["/playlists"]);
  await click(client, "#zuno-bench-path");
  await shown(client, '[data-zuno="playlists"]', "the Playlists screen");
  await clickText(client, '[data-zuno="playlists"]', "New smart playlist…");
  await shown(client, editor, "the smart playlist editor");
  await clickText(client, editor, "Add rule");
  await shown(client, `${editor} input[aria-label="Rule 1: value"]`, "the rule's value");
  const field = await element(client, `${editor} input[aria-label="Rule 1: value"]`);
  await client.executeScript(armSmartPreviewScript, []);
  const toDrawn = [];
  const alone = [];
  let text = "";
  for (let i = 0; i < runs; i++) {
    const letter = "trackseven"[i % 10];
    text += letter;
    await client.elementSendKeys(field, letter);
    const marks = await waitFor(
      async () => {
        const held = await client.executeScript("return window.__zunoSmartMarks", []);
        return held.drawn !== null ? held : null;
      },
      60_000,
      "the smart preview",
      20,
    );
    toDrawn.push(marks.drawn - marks.edit);
    const rules = { version: 1, match: "all", rules: [{ type: "rule", field: "title", op: "is", value: text }], sort: { by: "artist", dir: "asc", limit: null, live: true } };
    const ms = await client.executeAsyncScript(commandScript, ["playlist_smart_preview", { rules, limit: 10 }]);
    if (typeof ms !== "number") throw new Error(`playlist_smart_preview failed: ${ms.error}`);
    alone.push(ms);
  }
  await clickText(client, editor, "Cancel");
  await clickText(client, editor, "Discard");
  console.log(`Smart      last edit to the drawn preview ${figures(toDrawn)}, against the goal of p95 <= 550 ms (350 ms wait + 200 ms)`);
  console.log(`${"".padEnd(10)} playlist_smart_preview alone through invoke ${figures(alone)}`);
}

// Arms the page for the next Ctrl+Shift+N: the key's event time, then each animation frame until
// the now-playing view shows its cover (the picture decoded, or the placeholder of a track
// without one).
const nowPlayingArmScript = `
  const marks = { key: null, shown: null };
  window.__zunoNowPlayingMarks = marks;
  document.addEventListener("keydown", (event) => {
    marks.key = event.timeStamp;
    const frame = (time) => {
      const cover = document.querySelector('[data-zuno="now-playing"] [data-zuno-part="layout"] [data-zuno="cover"]');
      const img = cover?.querySelector("img");
      if (cover && (img ? img.complete && img.naturalWidth > 0 : cover.dataset.state === "placeholder")) {
        marks.shown = time;
        return;
      }
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }, { capture: true, once: true });
  return null;`;

// Counts the songs the now-playing view shows from now on (its title changing) and the covers
// among them, until the observer is disconnected.
const trackChangeCountScript = `
  const view = document.querySelector('[data-zuno="now-playing"]');
  const coverOf = () => view.querySelector('[data-zuno-part="layout"] [data-zuno="cover"] img')?.getAttribute("src") ?? null;
  const titleOf = () => view.querySelector('[data-zuno-part="title"]')?.textContent ?? null;
  const counts = { titles: 0, covers: new Set(), last: titleOf() };
  counts.observer = new MutationObserver(() => {
    const title = titleOf();
    if (title !== counts.last) {
      counts.last = title;
      counts.titles += 1;
    }
    const cover = coverOf();
    if (cover) counts.covers.add(cover);
  });
  counts.observer.observe(view, { subtree: true, childList: true, characterData: true, attributes: true, attributeFilter: ["src"] });
  window.__zunoNowPlayingChanges = counts;
  return null;`;

/**
 * The now-playing view: `navigations` openings by Ctrl+Shift+N, from the key to the first frame
 * with its cover, each closed again with Escape; then the web process's CPU while the view sits
 * idle over a spinning record for `idleSeconds`, first while the fixture's songs of 1.5 s change
 * under it, then over one song that lasts the whole window (the idle view of a real song), and
 * the cost of a song change that the two give.
 */
async function nowPlayingRows(client, run, idleSeconds = 20) {
  const shown = [];
  const viewOpen = () => client.executeScript('return document.querySelector(\'[data-zuno="now-playing"]\') !== null', []);
  await client.executeScript("localStorage.setItem('zuno-now-playing-settings', JSON.stringify({ state: { layout: 'artwork' }, version: 2 })); return null", []);
  await client.refresh();
  await waitForPage(client);
  await invoke(client, "resume_track").catch(() => invoke(client, "toggle_play"));
  for (let i = 0; i < navigations; i++) {
    await client.executeScript("document.activeElement?.blur(); return null", []);
    await client.executeScript(nowPlayingArmScript, []);
    await client.performActions([{ type: "key", id: "keyboard", actions: ctrlShiftN }]);
    await client.releaseActions();
    const marks = await shownMarks(client, "__zunoNowPlayingMarks", 15_000, "the now-playing view with its cover");
    shown.push(marks.shown - marks.key);
    await pressKeys(client, escapeKey);
    await waitFor(async () => !(await viewOpen()), 15_000, "the view to close", 20);
  }
  console.log(`Now playing Ctrl+Shift+N to the first frame with the cover ${figures(shown)} (goal: p95 <= 150 ms)`);

  await client.executeScript("localStorage.setItem('zuno-now-playing-settings', JSON.stringify({ state: { layout: 'vinyl', discStyle: 'spinning' }, version: 2 })); return null", []);
  await client.refresh();
  await waitForPage(client);
  await waitFor(async () => (await invoke(client, "get_audio_state")).status === "playing" || null, 15_000, "playback for the turning record", 100);
  // First over the fixture's songs of 1.5 s, each change bringing the whole queue's state; then
  // over one song that outlasts the window, the view's idle state as a real song gives it.
  const changing = await idleOverSpinningRecord(client, run, idleSeconds, "the fixture's songs of 1.5 s");
  const long = await ensureLongSong(client);
  const entryId = await playLongSong(client, long.trackId);
  const steady = await idleOverSpinningRecord(client, run, idleSeconds, `one song of ${longSongSeconds} s`);
  if (changing.changes > 0) {
    const perChange = ((changing.share - steady.share) / 100) * idleSeconds * 1000 / changing.changes;
    console.log(`${"".padEnd(10)} a song change under the view: about ${perChange.toFixed(0)} ms of the web process's processor time (the two windows' difference over ${changing.changes} changes)`);
  }
  // The library and its queue as the rows after this one expect them: the queue's next song
  // playing, the long song and its folder gone.
  const queue = await invoke(client, "get_queue_state");
  const after = queue.entries[queue.entries.findIndex((one) => one.entryId === entryId) + 1];
  if (after) {
    await invoke(client, "jump_to_queue_entry", { entryId: after.entryId });
    await waitFor(async () => (await invoke(client, "get_audio_state")).currentTrackId === after.trackId || null, 15_000, "the song after the long one", 50);
  }
  await invoke(client, "remove_from_queue", { entryIds: [entryId] });
  await invoke(client, "root_remove", { id: long.rootId });
}

// Counts each of the core's events from now until the page is asked for them.
const eventCountScript = `
  const counts = { events: {}, stops: [] };
  window.__zunoEventCounts = counts;
  for (const name of arguments[0]) {
    counts.stops.push(window.__ZUNO_IPC__.listen(name, () => { counts.events[name] = (counts.events[name] ?? 0) + 1; }));
  }
  return null;`;
const coreEvents = ["appearance:changed", "audio:devices-changed", "audio:error", "audio:state-changed", "audio:track-started", "collections:changed", "library:changed", "library:scan-complete", "library:scan-progress", "queue:changed", "settings:changed", "timers:changed", "update:changed"];

/** Opens the now-playing view (its settings already on the turning record), waits for it to go
 * idle, and prints the web process's CPU over `idleSeconds` of it, with the songs shown and the
 * core's events meanwhile; closes the view again. Gives the CPU share and the song changes. */
async function idleOverSpinningRecord(client, run, idleSeconds, label) {
  const viewOpen = () => client.executeScript('return document.querySelector(\'[data-zuno="now-playing"]\') !== null', []);
  await client.performActions([{ type: "key", id: "keyboard", actions: ctrlShiftN }]);
  await client.releaseActions();
  await waitFor(() => client.executeScript('return document.querySelector(\'[data-zuno="now-playing"][data-idle]\') !== null', []), 15_000, "the view to go idle", 200);
  const web = await waitFor(() => descendants(run.pid).find((pid) => programOf(pid)?.endsWith("/WebKitWebProcess")), 10_000, "the web process");
  await client.executeScript(trackChangeCountScript, []);
  await client.executeScript(eventCountScript, [coreEvents]);
  const before = cpuSeconds(web);
  const threadsBefore = threadSeconds(web);
  const started = Date.now();
  await sleep(idleSeconds * 1000);
  const elapsed = (Date.now() - started) / 1000;
  const share = ((cpuSeconds(web) - before) / elapsed) * 100;
  const threads = [...threadSeconds(web)].map(([name, seconds]) => [name, ((seconds - (threadsBefore.get(name) ?? 0)) / elapsed) * 100]).filter(([, percent]) => percent >= 0.1);
  const changes = await client.executeScript("const counts = window.__zunoNowPlayingChanges; counts.observer.disconnect(); return { titles: counts.titles, covers: counts.covers.size }", []);
  const events = await client.executeScript("const counts = window.__zunoEventCounts; for (const stop of counts.stops) stop(); return counts.events", []);
  console.log(`Now playing idle over a spinning record, ${label}: web process CPU ${share.toFixed(1)} % of a core over ${idleSeconds} s (goal: <= 5 %); load ${loadavg().map((value) => value.toFixed(2)).join(" ")}`);
  console.log(`${"".padEnd(10)} the playing song changed ${changes.titles} times in the ${idleSeconds} s (${changes.covers} covers); the core's events: ${Object.entries(events).map(([name, count]) => `${name} ${count}`).join(", ") || "none"}`);
  console.log(`${"".padEnd(10)} by thread (% of a core): ${threads.sort((a, b) => b[1] - a[1]).map(([name, percent]) => `${name} ${percent.toFixed(1)}`).join(", ")}`);
  // The next rows start from the full window's shell: Escape until the view has closed (an idle
  // view may take the first key to wake).
  await waitFor(
    async () => {
      await pressKeys(client, escapeKey);
      return !(await viewOpen()) || null;
    },
    15_000,
    "the view to close",
    200,
  );
  return { share, changes: changes.titles };
}

// The song for the idle row: a sine of this many seconds with an embedded cover, in a folder of
// the profile's own that is added as a second library root while the row runs.
const longSongSeconds = 120;

/** The long song's file (made once in the profile's folder) scanned as a root of its own; gives
 * the root's and the song's ids. */
async function ensureLongSong(client) {
  const folder = join(profileFolder, "bench-long-song");
  const file = join(folder, "long-song.flac");
  if (!existsSync(file)) {
    mkdirSync(folder, { recursive: true });
    const cover = join(profileFolder, "bench-long-song-cover.jpg");
    const quiet = { stdio: "ignore" };
    execFileSync("ffmpeg", ["-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=300x300:rate=1", "-frames:v", "1", cover], quiet);
    execFileSync("ffmpeg", ["-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", `sine=frequency=220:sample_rate=44100:duration=${longSongSeconds}`, "-ac", "2", "-c:a", "flac", file], quiet);
    execFileSync("metaflac", ["--set-tag=TITLE=Bench Long Song", "--set-tag=ARTIST=Bench Artist", "--set-tag=ALBUM=Bench Long Album", `--import-picture-from=3||||${cover}`, file], quiet);
  }
  let root = (await invoke(client, "roots_list")).find((one) => one.path === folder);
  if (!root) {
    // A folder removed by an earlier run is registered again and scanned anew: its song is
    // playable only once that scan has ended.
    await client.executeScript('window.__zunoLongSongScanned = false; window.__ZUNO_IPC__.listen("library:scan-complete", () => { window.__zunoLongSongScanned = true; }); return null', []);
    profile.clearAnswers();
    profile.answerDialogs([folder]);
    root = await invoke(client, "root_add");
    if (root === null) throw new Error("the folder dialog found no answer");
    await waitFor(() => client.executeScript("return window.__zunoLongSongScanned || null", []), 60_000, "the long song's scan", 200);
  }
  const trackId = await waitFor(
    async () => (await invoke(client, "tracks_ids", { args: { ...trackPageArgs({ rootId: root.id }).args } }))[0] ?? null,
    60_000,
    "the long song in the library",
    200,
  );
  return { rootId: root.id, trackId };
}

/** The long song put next in the queue and played; gives its entry. */
async function playLongSong(client, trackId) {
  // A song whose folder was only just registered again may be refused until its scan has marked
  // it present: it is asked for again until the queue holds it.
  const entry = await waitFor(
    async () => {
      await invoke(client, "add_to_queue", { trackIds: [trackId], position: "next", source: null });
      const queue = await invoke(client, "get_queue_state");
      return queue.entries.slice(Math.max(queue.currentIndex, 0)).find((one) => one.trackId === trackId) ?? null;
    },
    30_000,
    "the long song in the queue",
    500,
  );
  await invoke(client, "jump_to_queue_entry", { entryId: entry.entryId });
  await waitFor(async () => {
    const state = await invoke(client, "get_audio_state");
    return state.currentTrackId === trackId && state.status === "playing" ? true : null;
  }, 15_000, "the long song playing", 50);
  return entry.entryId;
}

// Arms the page for the next Ctrl+Shift+M: the key's event time, then each animation frame until
// the page shows what the key switches to (the compact player, or the full window's shell).
const compactArmScript = `${chordScript}
  const marks = { shown: null, ...chordMarks };
  window.__zunoCompactMarks = marks;
  const wanted = arguments[0];
  const frame = (time) => {
    // Drawn, not only in the page: the shell stays there, hidden, under a compact player.
    if (document.querySelector(wanted)?.getClientRects().length > 0) {
      marks.shown = time;
      marks.viewport = { width: window.innerWidth, height: window.innerHeight };
      markPainted(marks);
      return;
    }
    requestAnimationFrame(frame);
  };
  armChord(marks, () => requestAnimationFrame(frame));
  return null;`;

const ctrlShiftM = chord("\uE009", "\uE008", "m");

/**
 * The compact players: `navigations` switches from the full window to the bar player and back by
 * Ctrl+Shift+M, each from the key to the first frame that shows the other side (the first one
 * loads the bar's module); beside them, the time from the key's dispatch until the X window has
 * the size of the side it switched to (the core's resize, read with xwininfo every 10 ms), the
 * rounds whose keys waited for the frames at the window's new size apart, and where each key's
 * time went.
 */
async function compactRows(client, run) {
  const env = profile.env;
  const toCompact = [];
  const toFull = [];
  const resizedCompact = [];
  const resizedFull = [];
  const stepsCompact = [];
  const stepsFull = [];
  // How many first frames of each side were drawn at the window's new size already.
  const atNewSize = new Map();
  const switchOnce = async (wanted, shown, resized, steps) => {
    const before = windowSize(env, run.pid);
    await client.executeScript("document.activeElement?.blur(); return null", []);
    await client.executeScript(compactArmScript, [wanted]);
    const sent = Date.now();
    await client.performActions([{ type: "key", id: "keyboard", actions: ctrlShiftM }]);
    await client.releaseActions();
    const marks = await waitFor(async () => {
      const held = await client.executeScript("return window.__zunoCompactMarks", []);
      return held.shown !== null && held.painted !== null ? held : null;
    }, 15_000, `${wanted} on screen`, 20);
    shown.push(marks.shown - marks.key);
    steps.push(marks);
    const after = await waitFor(() => {
      const now = windowSize(env, run.pid);
      return now.width !== before.width || now.height !== before.height ? now : null;
    }, 15_000, "the window's new size", 10);
    resized.push(Date.now() - sent);
    if (marks.viewport.width === after.width && marks.viewport.height === after.height) atNewSize.set(steps, (atNewSize.get(steps) ?? 0) + 1);
  };
  // Every second round waits for the frames at the window's new size to be drawn before each key.
  const settledCompact = [];
  const settledFull = [];
  for (let i = 0; i < navigations; i++) {
    if (i % 2 === 1) await settled(client);
    await switchOnce('[data-zuno="mini-player"]', toCompact, resizedCompact, stepsCompact);
    if (i % 2 === 1) {
      settledCompact.push(toCompact.at(-1));
      await settled(client);
    }
    await switchOnce('[data-zuno="app-shell"]', toFull, resizedFull, stepsFull);
    if (i % 2 === 1) settledFull.push(toFull.at(-1));
  }
  console.log(`Compact Ctrl+Shift+M to the bar player's first frame ${figures(toCompact)} | back to the shell's first frame ${figures(toFull)} (goal: p95 <= 100 ms each way)`);
  console.log(`${"".padEnd(10)} the rounds after the window's new size was drawn: to the bar ${figures(settledCompact)} | back to the shell ${figures(settledFull)}`);
  const painted = (steps) => figures(steps.map((one) => one.painted - one.key));
  console.log(`${"".padEnd(10)} to the end of that frame's paint (its own work included): to the bar ${painted(stepsCompact)} | back to the shell ${painted(stepsFull)}`);
  for (const [name, steps] of [["to the bar", stepsCompact], ["back to the shell", stepsFull]]) {
    console.log(`${"".padEnd(10)} ${name}: from Control's key down instead ${figures(steps.map((one) => one.shown - one.first))}; ${chordFigures(steps)}`);
  }
  console.log(`${"".padEnd(10)} the X window at its new size (the core's resize, through the driver) to the bar ${figures(resizedCompact)} | to the full window ${figures(resizedFull)}; load ${loadavg().map((value) => value.toFixed(2)).join(" ")}`);
  console.log(`${"".padEnd(10)} first frames drawn at the window's new size: the bar ${atNewSize.get(stepsCompact) ?? 0} of ${stepsCompact.length} | the shell ${atNewSize.get(stepsFull) ?? 0} of ${stepsFull.length}`);
}

// Arms the page for a press of "Change cover": the click's event time, and the first frame that
// shows the dialog with its cover and what the cover's state says (past its loading line).
const coverArmScript = `
  const marks = { click: null, drawn: null };
  window.__zunoCoverMarks = marks;
  document.addEventListener("click", (event) => {
    marks.click = event.timeStamp;
    const frame = (time) => {
      const dialog = document.querySelector('[data-zuno="album-cover-dialog"]');
      const cover = dialog?.querySelector('[data-zuno-part="cover"] [data-zuno="cover"]');
      const state = dialog?.querySelector('[data-zuno-part="archive"] [data-zuno-part="note"], [data-zuno-part="archive"] [data-zuno-part="privacy"]');
      if (cover && state) {
        marks.drawn = time;
        return;
      }
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }, { capture: true, once: true });
  return null;`;

/** "Change cover" on the album page, `navigations` times: the press to the drawn dialog. */
async function coverDialogRows(client, albumId) {
  await client.executeScript(pathLinkScript, [`/albums/${albumId}`]);
  await click(client, "#zuno-bench-path");
  const press = '[data-zuno="album-detail"] [data-zuno-part="change-cover"]';
  const dialog = '[data-zuno="album-cover-dialog"]';
  const drawn = [];
  const alone = [];
  for (let i = 0; i < navigations; i++) {
    await waitFor(() => client.executeScript("return document.querySelector(arguments[0]) !== null", [press]), 15_000, "Change cover", 20);
    await client.executeScript(coverArmScript, []);
    await click(client, press);
    const marks = await waitFor(
      async () => {
        const held = await client.executeScript("return window.__zunoCoverMarks", []);
        return held.drawn !== null ? held : null;
      },
      15_000,
      "the cover dialog drawn",
      20,
    );
    drawn.push(marks.drawn - marks.click);
    await click(client, `${dialog} [data-zuno-part="close"]`);
    await waitFor(() => client.executeScript("return document.querySelector(arguments[0]) === null || null", [dialog]), 15_000, "the dialog closed", 20);
    const ms = await client.executeAsyncScript(commandScript, ["cover_options", { albumId }]);
    if (typeof ms !== "number") throw new Error(`cover_options failed: ${ms.error}`);
    alone.push(ms);
  }
  const beyond = drawn.map((value, i) => value - alone[i]);
  console.log(`Change cover  press to the dialog drawn ${figures(drawn)} | cover_options alone ${figures(alone)}`);
  console.log(`${"".padEnd(10)} beyond cover_options ${figures(beyond)} (goal p95 <= 100; cover_options' own goal p95 <= 5)`);
}

// Arms the page for the artist page: the click's event time, the first frame with the page's
// content (its header) and the first with the About section's biography.
const aboutArmScript = `
  const marks = { click: null, content: null, about: null };
  window.__zunoAboutMarks = marks;
  const withBio = arguments[0];
  document.addEventListener("click", (event) => {
    marks.click = event.timeStamp;
    const frame = (time) => {
      if (marks.content === null && document.querySelector('[data-zuno="artist-detail"] [data-zuno-part="hero"]')) marks.content = time;
      if (marks.about === null && document.querySelector('[data-zuno="artist-detail"] [data-zuno-part="artist-about-bio"]')) marks.about = time;
      if (marks.content === null || (withBio && marks.about === null)) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }, { capture: true, once: true });
  return null;`;

/** Stores a biography for the artist in the kept profile's library, or takes it away again. */
function storeBiography(artist, stored) {
  const db = join(profileFolder, ".config/zuno/library.db");
  const quote = (text) => `'${String(text).replaceAll("'", "''")}'`;
  const bio = Array.from({ length: 4 }, (_, i) => `Paragraph ${i + 1} of the biography of ${artist.artist}. `.repeat(6).trim()).join("\n\n");
  const sql = stored
    ? `INSERT OR REPLACE INTO artist_profile (artist_id, mbid, mb_name, wikidata, bio, bio_lang, bio_title, photo_hash, photo_file, photo_credit, photo_license, fetched_at)
       VALUES (${Number(artist.artistId)}, '00000000-0000-4000-8000-000000000000', ${quote(artist.artist)}, NULL, ${quote(bio)}, 'en', ${quote(artist.artist)}, NULL, NULL, NULL, NULL, ${Date.now()});`
    : `DELETE FROM artist_profile WHERE artist_id = ${Number(artist.artistId)};`;
  execFileSync("sqlite3", ["-cmd", ".timeout 10000", db, sql]);
}

/** The artist page with a stored biography and without one, in pairs. */
async function artistAboutRows(client, artist) {
  const withContent = [];
  const withoutContent = [];
  const about = [];
  const aboutAfterContent = [];
  const infoAlone = [];
  const open = async (withBio) => {
    storeBiography(artist, withBio);
    // The page keeps what it has read of an artist until the library changes, and the biography
    // is written behind the program's back: a reload empties that cache, so every open reads the
    // artist's information as a first visit does.
    await client.refresh();
    await waitForPage(client);
    await click(client, away.link);
    await waitFor(() => client.executeScript("return document.querySelector(arguments[0]) !== null", [away.shown]), 15_000, "the screen to leave for", 50);
    await client.executeScript(aboutArmScript, [withBio]);
    await client.executeScript(pathLinkScript, [`/artists/${artist.artistId}`]);
    await click(client, "#zuno-bench-path");
    return waitFor(
      async () => {
        const held = await client.executeScript("return window.__zunoAboutMarks", []);
        return held.content !== null && (!withBio || held.about !== null) ? held : null;
      },
      15_000,
      withBio ? "the artist page with its biography" : "the artist page",
      20,
    );
  };
  try {
    for (let i = 0; i < navigations; i++) {
      // The pair's order alternates, so neither side is always the warmer one.
      const order = i % 2 === 0 ? [true, false] : [false, true];
      for (const withBio of order) {
        const marks = await open(withBio);
        if (withBio) {
          withContent.push(marks.content - marks.click);
          about.push(marks.about - marks.click);
          aboutAfterContent.push(marks.about - marks.content);
          const ms = await client.executeAsyncScript(commandScript, ["artist_info_get", { artistId: artist.artistId }]);
          if (typeof ms !== "number") throw new Error(`artist_info_get failed: ${ms.error}`);
          infoAlone.push(ms);
        } else {
          withoutContent.push(marks.content - marks.click);
        }
      }
    }
  } finally {
    storeBiography(artist, false);
  }
  const later = withContent.map((value, i) => value - withoutContent[i]);
  const beyondRead = about.map((value, i) => value - Math.max(withContent[i], infoAlone[i]));
  console.log(`Artist About  first content with a biography ${figures(withContent)} | without ${figures(withoutContent)}`);
  console.log(`${"".padEnd(10)} with less without, paired ${figures(later)} (goal: no later, p50 <= 0 within noise)`);
  console.log(`${"".padEnd(10)} biography drawn ${figures(about)} | after the first content ${figures(aboutAfterContent)} | artist_info_get alone ${figures(infoAlone)}`);
  console.log(`${"".padEnd(10)} biography drawn beyond the later of the content and artist_info_get ${figures(beyondRead)} (goal p95 <= 50)`);
}

// The lyrics editor's tap: each Space on Tap records the key's time in the page, then the engine's
// position is read through the bridge; the stored time (the row's m:ss.cc) is set against the
// position at the key, the read's answer taken at the middle of its round trip.
const tapArmScript = `
  window.__zunoTapAt = null;
  if (!window.__zunoTapListener) {
    window.__zunoTapListener = true;
    document.addEventListener("keydown", (event) => { if (event.key === " ") window.__zunoTapAt = performance.now(); }, { capture: true });
  }
  return null;`;
const tapReadScript = `
  const done = arguments[arguments.length - 1];
  const row = arguments[0];
  const tapAt = window.__zunoTapAt;
  const sent = performance.now();
  window.__ZUNO_IPC__.invoke("get_audio_state", {}).then((state) => {
    const answered = performance.now();
    const time = document.querySelectorAll('[data-zuno="lyrics-editor"] [data-zuno-part="sync-row"] [data-zuno-part="time"]')[row]?.textContent ?? "";
    done({ tapAt, sent, answered, positionMs: state.positionMs, status: state.status, time });
  }, (error) => done({ error: String(error?.message ?? error) }));`;
const parseLyricTime = (text) => {
  const match = /^(\d+):(\d\d)\.(\d\d)$/.exec(text.trim());
  return match ? Number(match[1]) * 60_000 + Number(match[2]) * 1000 + Number(match[3]) * 10 : null;
};

async function lyricsTapRows(client) {
  // The fixture's songs last a second and a half: repeating the current one keeps the song the
  // editor opened on playing while the lines are typed and tapped. The kept profile keeps its mode.
  const repeatBefore = (await invoke(client, "get_queue_state")).repeatMode;
  for (let i = 0; i < 3 && (await invoke(client, "toggle_repeat")) !== "one"; i++);
  try {
    await tapWhilePlaying(client);
  } finally {
    for (let i = 0; i < 3 && (await invoke(client, "toggle_repeat")) !== repeatBefore; i++);
  }
}

async function tapWhilePlaying(client) {
  const editor = '[data-zuno="lyrics-editor"]';
  const space = [{ type: "keyDown", value: "\uE00D" }, { type: "keyUp", value: "\uE00D" }];
  await invoke(client, "resume_track").catch(() => invoke(client, "toggle_play"));
  await waitFor(async () => (await invoke(client, "get_audio_state")).status === "playing" || null, 15_000, "playback for the taps", 50);
  const current = (await invoke(client, "get_audio_state")).currentTrackId;
  const settings = await invoke(client, "get_settings");
  await invoke(client, "update_settings", { update: { group: "layout", value: { ...settings.layout, rightPanelOpen: true, rightPanelTab: "lyrics" } } });
  await waitFor(
    () =>
      client.executeScript(
        `const edit = document.querySelector('[data-zuno="lyrics-edit-button"]')
           ?? [...document.querySelectorAll('[data-zuno="lyrics-panel"] button')].find((node) => node.textContent.trim() === "Add lyrics");
         if (!edit) return false;
         edit.click();
         return true;`,
        [],
      ),
    30_000,
    "the lyrics panel's editor button",
    100,
  );
  // The script answers with an element reference; the keys go to its id.
  const field = await waitFor(async () => {
    const found = await client.executeScript(`return document.querySelector('${editor} textarea')`, []);
    return found?.["element-6066-11e4-a52e-4f735466cecf"];
  }, 15_000, "the editor's text", 50);
  const lines = Array.from({ length: navigations }, (_, i) => `Tapped line ${i + 1}`).join("\uE007");
  // Ctrl+A as its own presses and releases: the driver keeps a modifier of a typed text held past
  // the NULL key, and the lines would then arrive as Ctrl chords that type nothing.
  await client.performActions([{ type: "key", id: "keyboard", actions: chord("\uE009", "a") }]);
  await client.releaseActions();
  await client.elementSendKeys(field, `\uE017${lines}`);
  await clickText(client, editor, "Sync");
  const tap = `${editor} [data-zuno-part="tap"]`;
  const differences = [];
  for (let i = 0; i < navigations; i++) {
    // Each tap a little into a freshly started song, so the short fixture tracks never end meanwhile.
    // The seek lands after its answer: until the position has gone back, the state still holds the
    // old one, and a tap then would meet the jump between the tap and the read.
    const before = (await invoke(client, "get_audio_state")).positionMs;
    await invoke(client, "seek_to", { positionMs: 0 });
    const wanted = 150 + (i % 5) * 150;
    let restarted = before === 0;
    await waitFor(async () => {
      const state = await invoke(client, "get_audio_state");
      if (state.positionMs < before) restarted = true;
      return restarted && state.status === "playing" && state.currentTrackId === current && state.positionMs >= wanted ? true : null;
    }, 15_000, "the song to play on", 10);
    await client.executeScript(`document.querySelector('${tap}')?.focus(); return null`, []);
    await client.executeScript(tapArmScript, []);
    await client.performActions([{ type: "key", id: "keyboard", actions: space }]);
    await client.releaseActions();
    const read = await client.executeAsyncScript(tapReadScript, [i]);
    if (read.error) throw new Error(`get_audio_state failed: ${read.error}`);
    const stored = parseLyricTime(read.time);
    if (stored === null || read.tapAt === null) throw new Error(`tap ${i + 1} stored no time (${read.time})`);
    const atTap = read.positionMs - ((read.sent + read.answered) / 2 - read.tapAt);
    differences.push(Math.abs(stored - atTap));
  }
  console.log(`Lyrics tap   stored time against the engine's position at the key ${figures(differences)} (goal: p95 <= 30 ms)`);
  await pressKeys(client, escapeKey);
  await clickText(client, '[data-zuno="lyrics-discard"]', "Discard");
  await invoke(client, "pause_track");
}

// What a warm start left in the page: its mark and navigation timing, all in milliseconds from
// the page's time origin (its navigation start).
const warmStartScript = `
  const mark = (name) => performance.getEntriesByName(name)[0]?.startTime ?? null;
  const navigation = performance.getEntriesByType("navigation")[0];
  return {
    origin: performance.timeOrigin,
    rows: mark("tracks-first-rows"),
    firstScript: typeof window.__zunoSplashStart === "number" ? window.__zunoSplashStart : null,
    responseEnd: navigation?.responseEnd ?? null,
    domInteractive: navigation?.domInteractive ?? null,
    domContentLoaded: navigation?.domContentLoadedEventEnd ?? null,
    firstContentfulPaint: mark("first-contentful-paint"),
    steps: Object.fromEntries(
      performance.getEntriesByType("mark").filter((entry) => entry.name.startsWith("zuno:start:")).map((entry) => [entry.name.slice(11), entry.startTime]),
    ),
  };`;
const warmStarts = 5;

/** Warm starts straight to the Tracks screen (its start page, every column shown): the program
 * ended and started again on the kept profile `max(5, navigations)` times, each timed from the
 * page's time origin to the first animation frame with track rows drawn (the page's own
 * `tracks-first-rows` mark), with the page's navigation timing beside it, and the time from the
 * program's launch to the page's time origin. Gives the run to go on with, the settings as before. */
async function warmStartRows(run) {
  const before = await invoke(run.client, "get_settings");
  const layout = { ...before.layout, startPage: "tracks", tableColumns: { ...(before.layout?.tableColumns ?? {}), tracks: ["artist", "album", "year", "genre", "added", "duration"] } };
  await invoke(run.client, "update_settings", { update: { group: "layout", value: layout } });
  const starts = Math.max(warmStarts, navigations);
  const series = { rows: [], launch: [], firstScript: [], responseEnd: [], domInteractive: [], domContentLoaded: [], firstContentfulPaint: [] };
  // The page's own start marks (`zuno:start:<step>`), by step.
  const steps = new Map();
  const loadBefore = loadavg();
  try {
    for (let i = 0; i < starts; i++) {
      const status = await endProgram(profile, run);
      if (status !== 0) throw new Error(`the program ended with status ${status} before warm start ${i + 1}`);
      const launched = Date.now();
      run = await startProgram(profile, driver);
      const client = run.client;
      const marks = await waitFor(
        async () => {
          const held = await client.executeScript(warmStartScript, []);
          return held.rows !== null ? held : null;
        },
        30_000,
        `the first rows of warm start ${i + 1}`,
        50,
      );
      series.launch.push(marks.origin - launched);
      for (const name of ["rows", "firstScript", "responseEnd", "domInteractive", "domContentLoaded", "firstContentfulPaint"]) {
        if (marks[name] !== null) series[name].push(marks[name]);
      }
      for (const [step, at] of Object.entries(marks.steps ?? {})) steps.set(step, [...(steps.get(step) ?? []), at]);
    }
  } finally {
    await invoke(run.client, "update_settings", { update: { group: "layout", value: before.layout } }).catch(() => {});
  }
  const loadText = (values) => values.map((value) => value.toFixed(2)).join(" ");
  console.log(`Warm start   page start to the first frame with track rows ${figures(series.rows)} over ${starts} starts (goal: <= 300 ms); load ${loadText(loadBefore)} -> ${loadText(loadavg())}`);
  console.log(`${"".padEnd(10)} the program's launch to the page's start ${figures(series.launch)}`);
  const parts = [
    ["the page's first script", series.firstScript],
    ["the document's response end", series.responseEnd],
    ["DOM interactive (the module scripts fetched)", series.domInteractive],
    ["DOMContentLoaded end (the module scripts run)", series.domContentLoaded],
    ["first contentful paint (the splash)", series.firstContentfulPaint],
  ];
  for (const [name, values] of parts) if (values.length > 0) console.log(`${"".padEnd(10)} ${name} ${figures(values)}`);
  // The page's marks in the order of their medians.
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  for (const [step, values] of [...steps].sort((a, b) => median(a[1]) - median(b[1]))) {
    console.log(`${"".padEnd(10)} the page's mark ${step} ${figures(values)}${values.length < starts ? ` (in ${values.length} of ${starts} starts)` : ""}`);
  }
  return run;
}

// Arms the page for one Ctrl+L: the chord's marks, then each animation frame until the first
// one in which the side panel draws a line of the song's own lyrics (their text names the song,
// so a line of the song before cannot count).
const lyricsPanelArmScript = `${chordScript}
  const [text] = arguments;
  const marks = { drawn: null, panelInserted: null, lineInserted: null, ...chordMarks };
  window.__zunoLyricsPanelMarks = marks;
  // When the panel and the song's first line enter the document (the renders' commits): the time
  // before them is the page's script, the time after them the frame's style, layout and paint.
  const observer = new MutationObserver(() => {
    if (marks.key === null) return;
    if (marks.panelInserted === null && document.querySelector('[data-zuno="right-panel"]')) marks.panelInserted = performance.now();
    const line = document.querySelector('[data-zuno="right-panel"] [data-zuno="lyrics-panel"] [data-zuno="lyrics-line"]');
    if (line?.textContent.startsWith(text)) {
      marks.lineInserted = performance.now();
      observer.disconnect();
    }
  });
  observer.observe(document.body, { childList: true, subtree: true });
  const frame = (time) => {
    const line = document.querySelector('[data-zuno="right-panel"] [data-zuno="lyrics-panel"] [data-zuno="lyrics-line"]');
    if (line?.textContent.startsWith(text) && line.getClientRects().length > 0) {
      marks.drawn = time;
      markPainted(marks);
      return;
    }
    requestAnimationFrame(frame);
  };
  armChord(marks, () => requestAnimationFrame(frame));
  return null;`;

const ctrlL = chord("\uE009", "l");

/** The synced lyrics of the Lyrics panel row's song `k`: a line every 400 ms from 0.2 s. */
const lyricsPanelLineCount = 300;
const lyricsPanelText = (k) => `Panel song ${k + 1} line `;
const lyricsPanelLines = (k) => Array.from({ length: lyricsPanelLineCount }, (_, i) => ({ startMs: 200 + i * 400, text: `${lyricsPanelText(k)}${i + 1}` }));

/**
 * The side panel's lyrics: `navigations` songs of the queue outside the Lyrics tab's indexed ones,
 * each given 300 synced lines once in the kept profile and played in turn on repeat-one; for each,
 * with the side panel closed, Ctrl+L to the first frame that draws one of its lines (the page reads
 * its lyrics for the first time), then the panel closed and opened again (the lyrics from the
 * page's cache). Beside them `lyrics_get` alone; the queue's entry, the repeat mode, the playback
 * and the side panel are put back afterwards.
 */
async function lyricsPanelRows(client) {
  const queue = await invoke(client, "get_queue_state");
  const entryBefore = queue.entries[queue.currentIndex]?.entryId ?? null;
  const playingBefore = (await invoke(client, "get_audio_state")).status === "playing";
  const layoutBefore = (await invoke(client, "get_settings")).layout;
  const indexed = new Set(await invoke(client, "tracks_ids", { args: { ...trackPageArgs({}).args, offset: 0, limit: lyricsSongCount } }));
  const songs = queue.entries.filter((entry) => !indexed.has(entry.trackId)).slice(0, navigations);
  if (songs.length < navigations) throw new Error(`the queue holds ${songs.length} songs outside the indexed lyrics, ${navigations} wanted`);
  for (const [k, entry] of songs.entries()) {
    const held = await invoke(client, "lyrics_get", { trackId: entry.trackId, source: null });
    const lines = lyricsPanelLines(k);
    if (held.source !== "user" || held.lyrics.kind !== "synced" || held.lyrics.lines.length !== lines.length || held.lyrics.lines[0]?.text !== lines[0].text) {
      await invoke(client, "lyrics_save_user", { trackId: entry.trackId, lines });
    }
  }
  const titles = new Map((await invoke(client, "tracks_by_ids", { ids: songs.map((entry) => entry.trackId) })).map((row) => [row.id, row.title]));
  const repeatBefore = queue.repeatMode;
  for (let i = 0; i < 3 && (await invoke(client, "toggle_repeat")) !== "one"; i++);
  try {
    await openLyricsPanels(client, songs, titles);
  } finally {
    for (let i = 0; i < 3 && (await invoke(client, "toggle_repeat")) !== repeatBefore; i++);
    const now = (await invoke(client, "get_settings")).layout;
    await invoke(client, "update_settings", { update: { group: "layout", value: { ...now, rightPanelOpen: layoutBefore.rightPanelOpen, rightPanelTab: layoutBefore.rightPanelTab } } });
    if (entryBefore !== null) await invoke(client, "jump_to_queue_entry", { entryId: entryBefore });
    if (!playingBefore) await invoke(client, "pause_track");
  }
}

async function openLyricsPanels(client, songs, titles) {
  const panelShown = () => client.executeScript('return document.querySelector(\'[data-zuno="right-panel"]\') !== null', []);
  const layout = (await invoke(client, "get_settings")).layout;
  if (layout.rightPanelOpen) await invoke(client, "update_settings", { update: { group: "layout", value: { ...layout, rightPanelOpen: false } } });
  await waitFor(async () => !(await panelShown()) || null, 15_000, "the side panel to close", 20);
  const open = async (k) => {
    await settled(client);
    await client.executeScript("document.activeElement?.blur(); return null", []);
    await client.executeScript(lyricsPanelArmScript, [lyricsPanelText(k)]);
    await client.performActions([{ type: "key", id: "keyboard", actions: ctrlL }]);
    await client.releaseActions();
    return waitFor(async () => {
      const held = await client.executeScript("return window.__zunoLyricsPanelMarks", []);
      return held.drawn !== null && held.painted !== null ? held : null;
    }, 15_000, `a line of song ${k + 1}'s lyrics in the side panel`, 20);
  };
  const close = async () => {
    await client.performActions([{ type: "key", id: "keyboard", actions: ctrlL }]);
    await client.releaseActions();
    await waitFor(async () => !(await panelShown()) || null, 15_000, "the side panel to close", 20);
  };
  const firstRead = [];
  const cached = [];
  const alone = [];
  for (const [k, entry] of songs.entries()) {
    await invoke(client, "jump_to_queue_entry", { entryId: entry.entryId });
    await waitFor(async () => {
      const state = await invoke(client, "get_audio_state");
      return state.currentTrackId === entry.trackId && state.status === "playing" ? true : null;
    }, 15_000, `song ${k + 1} playing`, 20);
    // The page's player has the song too: the player bar shows its title.
    const title = titles.get(entry.trackId) ?? "";
    await waitFor(() => client.executeScript('return document.querySelector(\'[data-zuno="player-bar"] [data-zuno-part="title"]\')?.textContent === arguments[0] || null', [title]), 15_000, `the player bar on song ${k + 1}`, 20);
    firstRead.push(await open(k));
    await close();
    cached.push(await open(k));
    await close();
    const ms = await client.executeAsyncScript(commandScript, ["lyrics_get", { trackId: entry.trackId, source: null }]);
    if (typeof ms !== "number") throw new Error(`lyrics_get failed: ${ms.error}`);
    alone.push(ms);
  }
  const span = (all, to) => all.map((one) => one[to] - one.key);
  const drawn = span(firstRead, "drawn");
  console.log(`Lyrics panel Ctrl+L to the first frame with a line, the song's lyrics read for the first time: first ${drawn[0]?.toFixed(1)} ms, all ${figures(drawn)} | lyrics_get alone through invoke ${figures(alone)}`);
  console.log(`${"".padEnd(10)} the page's share (less lyrics_get) ${figures(drawn.map((value, i) => value - alone[i]))} (goal: p95 <= 100 ms)`);
  console.log(`${"".padEnd(10)} to the end of that frame's paint ${figures(span(firstRead, "painted"))}; from Control's key down instead ${figures(firstRead.map((one) => one.drawn - one.first))}; ${chordFigures(firstRead)}`);
  for (const [name, all] of [["read for the first time", firstRead], ["from the cache", cached]]) {
    console.log(`${"".padEnd(10)} ${name}: the key to the panel in the document ${figures(span(all, "panelInserted"))}, to the song's first line in it ${figures(span(all, "lineInserted"))}, then to its frame ${figures(all.map((one) => one.drawn - one.lineInserted))}`);
  }
  console.log(`${"".padEnd(10)} the same song opened again (its lyrics in the page's cache) ${figures(span(cached, "drawn"))}, to the end of that frame's paint ${figures(span(cached, "painted"))}; ${chordFigures(cached)}; load ${loadavg().map((value) => value.toFixed(2)).join(" ")}`);
}

/** After a failed row: the keys let go, any open dialog closed and the full window's Home screen
 * shown, as far as the page still answers; the next row starts from there. */
async function leaveFailedRow(client) {
  try {
    await client.releaseActions();
    for (let i = 0; i < 3; i++) {
      // A dialog kept in the page while closed is hidden from assistive technology.
      const open = await client.executeScript('return document.querySelector(\'[role="dialog"]:not([aria-hidden="true"]), [role="alertdialog"]:not([aria-hidden="true"])\') !== null', []);
      if (!open) break;
      await pressKeys(client, escapeKey);
    }
    await client.executeScript(pathLinkScript, ["/home"]);
    await click(client, "#zuno-bench-path");
  } catch (error) {
    console.log(`           the page after the failed row: ${error instanceof Error ? error.message : String(error)}`);
  }
}

const profile = makeProfile("bench-screens", { home: profileFolder });
const scanned = join(profileFolder, "scanned");
const driver = await startDriver(profile.env);
try {
  let run = await startProgram(profile, driver);
  let client = run.client;
  await waitForPage(client);
  if (!existsSync(scanned)) {
    // The one scan of the kept profile, through the scripted folder dialog.
    profile.clearAnswers();
    profile.answerDialogs([libraryFolder]);
    await client.executeScript(
      `window.__zunoScanDone = false;
       window.__ZUNO_IPC__.listen("library:scan-complete", () => { window.__zunoScanDone = true; });
       return null;`,
      [],
    );
    const started = Date.now();
    const path = await invoke(client, "select_library_folder");
    if (path === null) throw new Error("the folder dialog found no answer");
    await waitFor(() => client.executeScript("return window.__zunoScanDone", []), 3_600_000, "the library's first scan", 1_000);
    console.log(`first scan of ${libraryFolder}: ${((Date.now() - started) / 1000).toFixed(0)} s`);
    writeFileSync(scanned, `${new Date().toISOString()}\n`);
    await client.refresh();
    await waitForPage(client);
  }
  run = await ensureHistory(run);
  client = run.client;
  const stats = (await invoke(client, "home_sections")).stats;
  console.log(`library: ${stats.trackCount} tracks, ${stats.albumCount} albums, ${stats.artistCount} artists`);
  await ensurePlaylists(client);
  const bigPlaylistId = await ensureBigPlaylist(client);
  await ensureLikedAlbums(client);
  await ensureManyPlaylists(client);
  await ensureIndexedLyrics(client);
  await playQueueOfLibrary(client, stats.trackCount);
  // The first album of an ordinary length (a loose file's one-song "album" says little).
  const firstRows = (await invoke(client, "albums_page", albumPageArgs({}))).rows;
  const firstAlbum = firstRows.find((row) => row.trackCount >= 10) ?? firstRows[0];
  const byTracks = (await invoke(client, "artists_page", { args: { ...artistPageArgs.args, sort: "tracks", dir: "desc" } })).rows;
  const artist = [...byTracks].sort((a, b) => Math.abs(a.trackCount - 1000) - Math.abs(b.trackCount - 1000))[0];
  console.log(`album page: ${firstAlbum?.album} (${firstAlbum?.trackCount} songs); artist page: ${artist?.artist} (${artist?.trackCount} songs)`);
  const rootId = (await invoke(client, "roots_list"))[0]?.id ?? 1;
  const screens = screensOf(await invoke(client, "genres_list"), await invoke(client, "years_list"), firstAlbum?.albumId ?? 1, artist?.artistId ?? 1, rootId, bigPlaylistId);
  console.log(`screens through the driver, ${navigations} arrivals each from another screen (ms)`);
  for (const screen of screens.filter((one) => wanted("Screens") || (onlyRows.length > 0 && onlyRows.includes(one.name.toLowerCase())))) {
    const firstPaint = [];
    const content = [];
    const inserted = [];
    const arrivals = [];
    for (let i = 0; i < navigations; i++) {
      await click(client, away.link);
      await waitFor(() => client.executeScript("return document.querySelector(arguments[0]) !== null", [away.shown]), 15_000, "the screen to leave for", 50);
      await client.executeScript(armScript, [screen.first, screen.content, screen.inserted === true, screen.shown === true, screen.loading ?? null, screen.answerMarks ?? null]);
      if (screen.path) {
        await client.executeScript(pathLinkScript, [typeof screen.path === "function" ? screen.path(i) : screen.path]);
        await click(client, "#zuno-bench-path");
      } else {
        await click(client, screen.link);
      }
      const marks = await waitFor(
        async () => {
          const held = await client.executeScript("return window.__zunoScreenMarks", []);
          return held.first !== null && held.content !== null ? held : null;
        },
        15_000,
        `${screen.name} to show its content`,
        20,
      );
      firstPaint.push(marks.first - marks.click);
      content.push(marks.content - marks.click);
      if (marks.inserted !== null) inserted.push(marks.inserted - marks.click);
      const asked = screen.answerMarks ? await client.executeScript(answerMarksScript, [screen.answerMarks]) : { ask: null, answer: null };
      const sinceClick = (time) => (time === null ? null : time - marks.click);
      arrivals.push({
        first: marks.first - marks.click,
        content: marks.content - marks.click,
        loading: sinceClick(marks.loading),
        ask: sinceClick(asked.ask),
        answer: sinceClick(asked.answer),
      });
    }
    console.log(`${screen.name.padEnd(12)} first paint ${figures(firstPaint)} | content ${figures(content)}`);
    if (screen.loading) printArrivals(arrivals);
    if (inserted.length > 0) console.log(`${"".padEnd(10)} content in the document (the click to the render's commit) ${figures(inserted)}`);
    const command = Array.from({ length: navigations }, () => 0);
    for (const [name, args] of screen.commands) {
      const alone = [];
      for (let i = 0; i < navigations; i++) {
        const ms = await client.executeAsyncScript(commandScript, [name, args]);
        if (typeof ms !== "number") throw new Error(`${name} failed: ${ms.error}`);
        alone.push(ms);
        command[i] += ms;
      }
      console.log(`${"".padEnd(10)} ${name} alone through invoke ${figures(alone)}`);
    }
    if (screen.commands.length > 1) console.log(`${"".padEnd(10)} the commands one after the other ${figures(command)}`);
    const share = content.map((value, i) => value - (command[i] ?? 0));
    console.log(`${"".padEnd(10)} content less the command (the page's share) ${figures(share)}`);
    if (screen.contentGoal) {
      // The first arrival is the screen's first visit of the run (its answers not yet in the
      // page's cache, the program only just started); the later ones come back to it.
      console.log(`${"".padEnd(10)} content p95 ${percentile(content, 95)} ms against the goal of ${contentGoalMs} ms; the first arrival ${content[0]?.toFixed(1)} ms (first paint ${firstPaint[0]?.toFixed(1)}), the later ones ${figures(content.slice(1))}`);
      // With the page's marks: the ask and the answer of an arrival that read the core.
      const asked = (one) => (one.ask !== null && one.answer !== null && one.ask >= 0 ? ` (ask ${one.ask.toFixed(0)}, answer ${one.answer.toFixed(0)})` : "");
      console.log(`${"".padEnd(10)} each arrival, first paint/content: ${arrivals.map((one) => `${one.first.toFixed(0)}/${one.content.toFixed(0)}${asked(one)}`).join(" ")}`);
    }
    if (screen.goalMs) console.log(`${"".padEnd(10)} first paint p95 ${percentile(firstPaint, 95)} ms, content p95 ${percentile(content, 95)} ms, against the goal of ${screen.goalMs} ms`);
  }
  // A row that fails is reported and the run goes on with the next one, so one broken row hides
  // none of the others; the run still ends in failure.
  const failed = [];
  const row = async (name, body) => {
    if (!wanted(name)) return;
    try {
      await body();
    } catch (error) {
      failed.push(name);
      console.log(`${name} FAILED: ${error instanceof Error ? error.message : String(error)}`);
      await leaveFailedRow(client);
    }
  };
  await row("Search typing", () => typingRows(client, run));
  await row("Palette", () => paletteRows(client));
  await row("Track change", () => trackChangeRows(client, run, stats.trackCount));
  await row("Palette playlists", () => palettePlaylistRows(client));
  await row("Lyrics tab", () => lyricsTabRows(client, run.pid));
  await row("Themes", () => themeRows(client));
  await row("History scroll", () => historyScrollRows(client));
  await row("Folder play", () => timeFolderPlay(client, rootId));
  await row("Cover dialog", () => coverDialogRows(client, firstAlbum?.albumId ?? 1));
  if (artist) await row("Artist about", () => artistAboutRows(client, artist));
  await row("Now playing", () => nowPlayingRows(client, run));
  await row("Compact players", () => compactRows(client, run));
  await row("Lyrics tap", () => lyricsTapRows(client));
  await row("Lyrics panel", () => lyricsPanelRows(client));
  await row("Restore", () => timeRestoreReport(client));
  await row("Import", () => timeImportDialog(client));
  await row("Smart preview", () => timeSmartPreview(client));
  await row("Warm start", async () => {
    run = await warmStartRows(run);
    client = run.client;
  });
  console.log("goals: first paint p95 <= 150 ms after navigation; content no later than the core command + 50 ms");
  console.log(`goals of the album and artist screens: content p95 <= ${contentGoalMs} ms after navigation (their commands' p95 <= 20 ms assumed)`);
  const status = await endProgram(profile, run);
  if (status !== 0) throw new Error(`the program ended with status ${status}`);
  if (failed.length > 0) throw new Error(`rows that failed: ${failed.join(", ")}`);
} finally {
  await driver.stop();
}
