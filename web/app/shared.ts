// The shared module, evaluated before the entry's own body: the language and the translator,
// the player store with its once-per-page subscriptions and reads, the query cache and the stores.
import "../i18n/translator";

import { startPlayerSession } from "./player-session";

startPlayerSession();

import "../ipc/query-client";
import "../ipc/player-store";
import "../ipc/library-scan-store";
import "../ipc/onboarding-store";
import "../ipc/layout-mode-store";
