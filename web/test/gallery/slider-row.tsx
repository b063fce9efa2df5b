// A 200 px slider from 0 to 100 reporting its changes and commits, and a disabled one.
import { useState } from "react";

import { Slider } from "../../ui/slider";
import { GalleryLog, useGalleryLog } from "./gallery-log";

export function SliderRow() {
  const [lines, log] = useGalleryLog();
  const [value, setValue] = useState(50);
  return (
    <div style={{ padding: 40, width: 200 }}>
      <Slider
        aria-label="Level"
        value={value}
        step={10}
        onValueChange={(next) => {
          setValue(next);
          log(`change ${next}`);
        }}
        onValueCommit={(next) => log(`commit ${next}`)}
        renderHover={(at) => `${at}%`}
      />
      <div style={{ height: 24 }} />
      <Slider aria-label="Off" value={20} disabled onValueChange={(next) => log(`disabled ${next}`)} />
      <GalleryLog lines={lines} />
    </div>
  );
}
