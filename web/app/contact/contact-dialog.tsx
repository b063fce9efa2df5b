// The contact dialog, always mounted: open while the contact store holds a target.
import { useStore } from "zustand";

import { useTranslator } from "../../i18n/translate";
import { contactDialogStore } from "../../ipc/contact-dialog-store";
import { Button } from "../../ui/button";
import { Dialog, DialogContent, DialogFooter } from "../../ui/dialog";
import { ContactPanel } from "./contact-panel";

export function ContactDialog() {
  const t = useTranslator("components.contact");
  const target = useStore(contactDialogStore, (state) => state.target);
  const close = () => contactDialogStore.getState().close();
  return (
    <Dialog
      open={target !== null}
      onOpenChange={(open) => {
        if (!open) close();
      }}
    >
      <DialogContent zuno="contact-dialog" size="xl" hideClose title={t("title")} description={t("description")} className="max-h-[90vh] overflow-y-auto">
        {target && (
          <ContactPanel
            kind={target.kind}
            errorCode={target.errorCode}
            onKindChange={target.kind === "crash" ? undefined : (kind) => contactDialogStore.getState().setKind(kind)}
          />
        )}
        <DialogFooter>
          <Button variant="outline" data-zuno-part="close" onClick={close}>
            {t("close")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
