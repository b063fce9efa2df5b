// The Library tab's sections, in display order.
import { LedgerSection } from "./ledger-section";
import { MusicFolderSection } from "./music-folder-section";

export function LibraryTab() {
  return (
    <>
      <MusicFolderSection />
      <LedgerSection />
      {/* The backup section comes with backups and restore. */}
    </>
  );
}
