// Shows the metadata dialog while a request is set; a new request starts a fresh dialog.
import { useStore } from "zustand";

import { MetadataEditDialog } from "./metadata-edit-dialog";
import { metadataRequestStore, type MetadataRequest } from "./metadata-request-store";

const serials = new WeakMap<MetadataRequest, number>();
let lastSerial = 0;

function serialOf(request: MetadataRequest): number {
  let serial = serials.get(request);
  if (serial === undefined) {
    lastSerial += 1;
    serial = lastSerial;
    serials.set(request, serial);
  }
  return serial;
}

export function MetadataEditDialogHost() {
  const request = useStore(metadataRequestStore, (state) => state.request);
  if (!request) return null;
  return <MetadataEditDialog key={serialOf(request)} request={request} onClose={() => metadataRequestStore.getState().close()} />;
}
