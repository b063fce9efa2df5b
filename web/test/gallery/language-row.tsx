// Catalogue texts in the page's language (a plural family at several counts and a shared word),
// and buttons that switch the language.
import { applyLanguage, useTranslator } from "../../i18n/translate";

export function LanguageRow() {
  const t = useTranslator("components.command_palette");
  const common = useTranslator("common.ui");
  return (
    <ul data-zuno="select-list">
      {[0, 1, 2, 1234].map((count) => (
        <li key={count} data-zuno="select-option" data-count={count}>
          {t("songs_item", { count })}
        </li>
      ))}
      <li data-zuno="select-option" id="close">
        {common("close")}
      </li>
      <li data-zuno="select-option">
        <button data-zuno="button" id="to-pt" onClick={() => void applyLanguage("pt-BR")}>
          pt-BR
        </button>
        <button data-zuno="button" id="to-en" onClick={() => void applyLanguage("en")}>
          en
        </button>
      </li>
    </ul>
  );
}
