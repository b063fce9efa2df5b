// The About tab's sections, in display order.
import { AppSection } from "./app-section";
import { ContactSection } from "./contact-section";
import { LicensesSection } from "./licenses-section";
import { UpdatesSection } from "./updates-section";

export function AboutTab() {
  return (
    <>
      <AppSection />
      <ContactSection />
      <UpdatesSection />
      <LicensesSection />
    </>
  );
}
