// Stand-ins for the folder tree and the relink result, which the core's registry holds as
// placeholders (any JSON value): the page reads them in these shapes until the folder tree and
// relink records are declared in the core.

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

// Hand-written until the relink records land in the core.
export type RelinkResultDto = "relinked" | "notFound" | "noContentKey" | "pathTaken" | "searchTruncated";
