// The queue's toolbar, list and selection bar, one module fetched apart from the page's first
// script by the side panel (the queue is read only after the first screen, so the panel's first
// frame draws none of them) and taken in by the queue screen's own module.
export { QueueList } from "./queue-list";
export { QueueSelectionBar } from "./queue-selection-bar";
export { QueueToolbar } from "./queue-toolbar";
