// Stand-ins for the folder tree and the library's health report, which the core's registry holds
// as placeholders (any JSON value): the page reads them in these shapes until the folder tree and
// health records are declared in the core.

export type RootStatus = "ok" | "offline";

// Hand-written until the folder tree records land in the core.
export interface FolderTreeArgs {
  rootId: number;
  relPath: string;
}

export interface FolderNodeDto {
  name: string;
  trackCount: number;
  hasChildren: boolean;
}

// Hand-written until the folder tree records land in the core.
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

// Hand-written until the library health records land in the core.
export interface HealthReportDto {
  roots: RootHealthDto[];
  issues: ScanIssueListDto;
  missing: MissingListDto;
  duplicates: DuplicateListDto;
  incomplete: IncompleteListDto;
}

// Hand-written until the library health records land in the core.
export type RelinkResultDto = "relinked" | "notFound" | "noContentKey" | "pathTaken" | "searchTruncated";
