// Tooltips: an icon button (its tooltip is its label) and a button described by its tooltip.
import { Play } from "lucide-react";

import { Button } from "../../ui/button";
import { IconButton } from "../../ui/icon-button";
import { Tooltip } from "../../ui/tooltip";

export function TooltipRow() {
  return (
    <div style={{ display: "flex", gap: 24, padding: 80 }}>
      <button data-zuno="button" id="first">
        first
      </button>
      <IconButton id="play" label="Play">
        <Play size={16} />
      </IconButton>
      <Tooltip content="More details">
        <Button id="details" aria-label="Details">
          details
        </Button>
      </Tooltip>
    </div>
  );
}
