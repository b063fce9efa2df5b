// A label's name, renamed when the field loses focus: an empty or unchanged name puts the
// current one back without asking the core, as does Escape; Enter leaves the field and so saves.
import { useState, type KeyboardEvent } from "react";

import type { LabelActions } from "../../collections/label-actions";
import { useTranslator } from "../../i18n/translate";
import { Input } from "../../ui/input";
import type { LabelDto } from "../../ipc/generated/wire-types";

const nameLimit = 40;

export function LabelNameField({ label, actions }: { label: LabelDto; actions: LabelActions }) {
  const t = useTranslator("components.library_settings.labels");
  const [draft, setDraft] = useState(label.name);

  const rename = async () => {
    const name = draft.trim();
    if (name === "" || name === label.name) {
      setDraft(label.name);
      return;
    }
    if (!(await actions.update(label.id, { name }))) setDraft(label.name);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter") {
      event.preventDefault();
      event.currentTarget.blur();
    } else if (event.key === "Escape") {
      setDraft(label.name);
    }
  };

  return (
    <Input
      aria-label={t("name_label", { name: label.name })}
      maxLength={nameLimit}
      value={draft}
      onChange={(event) => setDraft(event.target.value)}
      onBlur={() => void rename()}
      onKeyDown={onKeyDown}
      variant="underlined"
      className="min-w-0 flex-1"
    />
  );
}
