// The query key families of the cache. Every key is an array whose first element names the
// family and whose later elements narrow it; invalidating a key invalidates every key under it.
// Object elements compare by content.

export const queryKeys = {
  settings: () => ["settings"] as const,
  appInfo: () => ["app-info"] as const,
  licenses: () => ["licenses"] as const,
  shortcuts: {
    all: () => ["shortcuts"] as const,
    global: () => ["shortcuts", "global"] as const,
  },
  online: {
    all: () => ["online"] as const,
    status: () => ["online", "status"] as const,
  },
  update: {
    all: () => ["update"] as const,
    status: () => ["update", "status"] as const,
  },
  crash: {
    all: () => ["crash"] as const,
    report: () => ["crash", "report"] as const,
  },
  library: {
    all: () => ["library"] as const,
    path: () => ["library", "path"] as const,
    ledgerInfo: () => ["library", "ledger", "info"] as const,
    backupInfo: () => ["library", "backup", "info"] as const,
    healthReport: () => ["library", "health", "report"] as const,
    enrichStatus: () => ["library", "enrich", "status"] as const,
    matches: () => ["library", "matches"] as const,
    matchesStatus: () => ["library", "matches", "status"] as const,
    matchesReview: (filter: unknown) => ["library", "matches", "review", filter] as const,
  },
  tracks: {
    all: () => ["tracks"] as const,
    page: (query: unknown, pageIndex: number) => ["tracks", "page", query, pageIndex] as const,
    row: (id: number) => ["tracks", "row", id] as const,
    details: (id: number) => ["tracks", "details", id] as const,
    rows: (ids: readonly number[]) => ["tracks", "rows", ids] as const,
    likedCounts: () => ["tracks", "liked-counts"] as const,
    shuffle: (mode: string) => ["tracks", "shuffle", mode] as const,
  },
  albums: {
    all: () => ["albums"] as const,
    browse: (search: { text: string; sort: string; dir: string }) => ["albums", "list", "browse", search] as const,
    pages: () => ["albums", "page"] as const,
    page: (id: number) => ["albums", "page", id] as const,
    coverOptions: (id: number) => ["albums", "cover-options", id] as const,
  },
  artists: {
    all: () => ["artists"] as const,
    browse: (search: { text: string; sort: string; dir: string }) => ["artists", "list", "browse", search] as const,
    detail: (id: number) => ["artists", "detail", id] as const,
    pages: () => ["artists", "page"] as const,
    page: (id: number) => ["artists", "page", id] as const,
    info: (id: number) => ["artists", "info", id] as const,
  },
  genres: {
    all: () => ["genres"] as const,
    list: () => ["genres", "list"] as const,
    albums: (genre: string) => ["genres", "albums", genre] as const,
    artists: (genre: string) => ["genres", "artists", genre] as const,
  },
  years: {
    all: () => ["years"] as const,
    list: () => ["years", "list"] as const,
    albums: (from: number, to: number) => ["years", "albums", from, to] as const,
  },
  folders: {
    all: () => ["folders"] as const,
    roots: () => ["folders", "roots"] as const,
    level: (rootId: number, relPath: string) => ["folders", "level", rootId, relPath] as const,
  },
  home: {
    all: () => ["home"] as const,
    sections: () => ["home", "sections"] as const,
  },
  liked: {
    all: () => ["liked"] as const,
    albums: () => ["liked", "albums"] as const,
    artists: () => ["liked", "artists"] as const,
  },
  history: {
    all: () => ["history"] as const,
    list: (filter: unknown) => ["history", "list", filter] as const,
  },
  search: {
    all: () => ["search"] as const,
    preview: (text: string) => ["search", "preview", text] as const,
    albums: (text: string) => ["search", "albums", text] as const,
    artists: (text: string) => ["search", "artists", text] as const,
  },
  timeMachine: {
    all: () => ["time-machine"] as const,
    report: (range: { fromMs: number | null; toMs: number | null }) => ["time-machine", "report", range] as const,
  },
  playlists: {
    all: () => ["playlists"] as const,
    list: () => ["playlists", "list"] as const,
    folders: () => ["playlists", "folders"] as const,
    detail: (id: number) => ["playlists", "detail", id] as const,
    smartPresets: () => ["playlists", "smart-presets"] as const,
    smartRules: (id: number) => ["playlists", "smart-rules", id] as const,
    smartPreview: (rules: unknown) => ["playlists", "smart-preview", rules] as const,
    items: (id: number) => ["playlists", "items", id] as const,
    itemsPage: (id: number, page: unknown) => ["playlists", "items", id, "page", page] as const,
    itemsAll: (id: number) => ["playlists", "items", id, "all"] as const,
  },
  labels: {
    all: () => ["labels"] as const,
    list: () => ["labels", "list"] as const,
    usage: (target: unknown) => ["labels", "usage", target] as const,
  },
  lyrics: {
    all: () => ["lyrics"] as const,
    detail: (trackId: number) => ["lyrics", "detail", trackId] as const,
    search: (text: string) => ["lyrics", "search", text] as const,
    onlineFetch: (trackId: number, request: unknown) => ["lyrics", "online-fetch", trackId, request] as const,
  },
  metadata: {
    all: () => ["metadata"] as const,
    state: (ids: readonly number[]) => ["metadata", "state", ids] as const,
  },
  themes: {
    all: () => ["themes"] as const,
    catalog: () => ["themes", "catalog"] as const,
    coverAccent: (hash: string) => ["themes", "cover-accent", hash] as const,
    userCssAll: () => ["themes", "user-css"] as const,
    userCss: (themeId: string, enabled: boolean) => ["themes", "user-css", themeId, enabled] as const,
    userCssFileAll: () => ["themes", "user-css-file"] as const,
    userCssFile: (scope: string, themeId: string | null) => ["themes", "user-css-file", scope, themeId] as const,
  },
  outputDevices: () => ["output-devices"] as const,
  timers: () => ["timers"] as const,
};
