// The Library tab's sections, in display order.
import { LabelsSection } from "./labels-section";
import { LedgerSection } from "./ledger-section";
import { MusicFolderSection } from "./music-folder-section";

export function LibraryTab() {
  return (
    <>
      <MusicFolderSection />
      <LabelsSection />
      <LedgerSection />
      {/* The backup section comes with backups and restore. */}
    </>
  );
}
