// The shared module, evaluated before the entry's own body: the language and the translator,
// the player store with its once-per-page subscriptions and reads, the query cache and the stores,
// and the first screen's reads.
import "../i18n/translator";

import { queryClient } from "../ipc/query-client";
import { coreToldReady } from "./app-ready-reporter";
import { settledWithin, startFirstReads } from "./first-reads";
import { playerStore } from "../ipc/player-store";
import { startPlayerSession } from "./player-session";

/** The longest the queue's read waits for the first screen. */
const queueReadWaitMs = 2000;

// The queue, which may hold a whole library's entries, is read once the first screen's reads have
// come and the window is shown: its large answer would hold up both in the core and in the page.
const firstScreen = Promise.all([startFirstReads(queryClient, window.location), coreToldReady]);
startPlayerSession(globalThis, playerStore, settledWithin(firstScreen, queueReadWaitMs));

import "../ipc/library-scan-store";
import "../ipc/onboarding-store";
import "../ipc/layout-mode-store";
