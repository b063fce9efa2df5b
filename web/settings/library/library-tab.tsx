// The Library tab's sections, in display order.
import { BackupSection } from "./backup-section";
import { LabelsSection } from "./labels-section";
import { LedgerSection } from "./ledger-section";
import { MusicFolderSection } from "./music-folder-section";

export function LibraryTab() {
  return (
    <>
      <MusicFolderSection />
      <LabelsSection />
      <LedgerSection />
      <BackupSection />
    </>
  );
}
