// The ways to reach the maker: one button per kind of message, each opening the contact dialog
// of that kind (which drafts the e-mail and saves the diagnostics file), and the address itself,
// selectable.
import { useTranslator } from "../../i18n/translate";
import { makerContactAddress } from "../../ipc/contact-address";
import { openContactDialog, type ContactKind } from "../../ipc/contact-dialog-store";
import { Button } from "../../ui/button";
import { SettingsSection } from "../settings-section";

const prefix = "components.about_settings.contact";

const kinds: readonly { kind: ContactKind; variant: "default" | "outline" }[] = [
  { kind: "feedback", variant: "default" },
  { kind: "problem", variant: "outline" },
  { kind: "security", variant: "outline" },
];

export function ContactSection() {
  const t = useTranslator(prefix);
  return (
    <SettingsSection id="about_contact">
      <div className="flex flex-col gap-3 py-3">
        <div data-zuno="about-contact" className="flex flex-wrap gap-2">
          {kinds.map(({ kind, variant }) => (
            <Button key={kind} data-zuno-part={kind} variant={variant} onClick={() => openContactDialog({ kind, errorCode: null })}>
              {t(kind)}
            </Button>
          ))}
        </div>
        <p className="text-sm text-muted-foreground select-text">{t("address", { address: makerContactAddress })}</p>
      </div>
    </SettingsSection>
  );
}
