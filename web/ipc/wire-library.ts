// The library's folders, its health report and its ledger.

export type RootStatus = "ok" | "offline";

export interface RootDto {
  id: number;
  path: string;
  enabled: boolean;
  status: RootStatus;
  addedAtMs: number;
  lastScanAtMs: number | null;
  trackCount: number;
  excludes: string[];
}

export interface FolderTreeArgs {
  rootId: number;
  relPath: string;
}

export interface FolderNodeDto {
  name: string;
  trackCount: number;
  hasChildren: boolean;
}

export interface FolderLevelDto {
  folders: FolderNodeDto[];
  directTracks: number;
  truncated: boolean;
}

export interface ScanRunDto {
  finishedAt: number;
  durationMs: number;
  filesSeen: number;
  filesRead: number;
  filesSaved: number;
  filesMissing: number;
  issues: number;
  complete: boolean;
}

export interface RootHealthDto {
  id: number;
  path: string;
  enabled: boolean;
  status: RootStatus;
  lastScanAt: number | null;
  tracks: number;
  missing: number;
  issues: number;
  lastScan: ScanRunDto | null;
}

export type IssueReasonDto = "unsupported" | "unreadable" | "failed";

export interface ScanIssueDto {
  rootId: number;
  path: string;
  reason: IssueReasonDto;
  detectedAt: number;
}

export interface ScanIssueListDto {
  total: number;
  rows: ScanIssueDto[];
}

export interface MissingTrackDto {
  id: number;
  path: string;
  title: string;
  artist: string;
  missingSince: number;
  sizeBytes: number;
}

export interface MissingListDto {
  total: number;
  rows: MissingTrackDto[];
}

export type DuplicateKindDto = "sameFile" | "sameTags";

export interface DuplicateMemberDto {
  id: number;
  path: string;
  title: string;
  artist: string;
  durationMs: number;
  sizeBytes: number;
}

export interface DuplicateGroupDto {
  kind: DuplicateKindDto;
  total: number;
  members: DuplicateMemberDto[];
}

export interface DuplicateListDto {
  total: number;
  extraFiles: number;
  rows: DuplicateGroupDto[];
}

export interface IncompleteTrackDto {
  id: number;
  path: string;
  title: string;
  artist: string;
  album: string;
  noTitle: boolean;
  noArtist: boolean;
  noAlbum: boolean;
}

export interface IncompleteListDto {
  total: number;
  noTitle: number;
  noArtist: number;
  noAlbum: number;
  rows: IncompleteTrackDto[];
}

export interface HealthReportDto {
  roots: RootHealthDto[];
  issues: ScanIssueListDto;
  missing: MissingListDto;
  duplicates: DuplicateListDto;
  incomplete: IncompleteListDto;
}

export type RelinkResultDto = "relinked" | "notFound" | "noContentKey" | "pathTaken" | "searchTruncated";

export interface LedgerInfoDto {
  total: number;
  present: number;
  missing: number;
  snapshotCount: number;
  lastSnapshotAtMs: number | null;
}

export type LedgerExportFormat = "csv" | "json" | "m3u8" | "txt";
export type LedgerExportFilter = "all" | "present" | "missing";
