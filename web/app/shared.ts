// The shared module, evaluated before the entry's own body: the language and the translator,
// the player store with its once-per-page subscriptions and reads, the query cache and the stores.
import "../i18n/translator";

import { startPlayerSession } from "./player-session";

startPlayerSession();

export { queryClient } from "../ipc/query-client";
export { playerStore } from "../ipc/player-store";
export { libraryScanStore } from "../ipc/library-scan-store";
export { onboardingStore } from "../ipc/onboarding-store";
export { layoutModeStore } from "../ipc/layout-mode-store";
