// The entry's first import, so its mark stands at the start of the page's script, before the
// other modules are run.
import { markStart } from "./start-marks";

markStart("script");
