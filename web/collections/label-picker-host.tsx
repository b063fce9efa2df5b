// Draws the label picker while `labelPickerStore` holds a request; mounted once with the page's
// other always-present hosts, so any list can open it.
import { useStore } from "zustand";

import { labelPickerStore } from "./label-picker-store";
import { LabelPicker } from "./label-picker";

const close = () => labelPickerStore.getState().close();

export function LabelPickerHost() {
  const request = useStore(labelPickerStore, (state) => state.request);
  if (!request) return null;
  return <LabelPicker request={request} onClose={close} />;
}
