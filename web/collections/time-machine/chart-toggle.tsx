// The "Show as table" / "Show as chart" button of a chart section.
import { useTranslator } from "../../i18n/translate";
import { Button } from "../../ui/button";

export function ChartToggle({ asTable, onToggle }: { asTable: boolean; onToggle: () => void }) {
  const t = useTranslator("screens.time_machine.activity");
  return (
    <Button variant="ghost" size="sm" data-zuno-part="view-toggle" onClick={onToggle}>
      {asTable ? t("show_chart") : t("show_table")}
    </Button>
  );
}
