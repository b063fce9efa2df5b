// The drag kit's parts, one module fetched apart from the page's first script: the page-wide
// provider and the bindings that tie sources and targets to it.
export { DraggableBinding, DroppableBinding } from "./drag-bindings";
export { DragDropProvider } from "./drag-drop-provider";
