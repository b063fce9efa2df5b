// The page-wide list of toasts, newest last. A toast with a positive duration closes itself; a
// closing toast plays its exit and leaves the list 220 ms later.
import type { ReactNode } from "react";
import { createStore } from "zustand/vanilla";

export type ToastVariant = "default" | "success" | "error" | "warning" | "info";

export interface ToastAction {
  label: string;
  onClick: () => void;
}

export interface Toast {
  id: number;
  message: ReactNode;
  description?: ReactNode;
  variant: ToastVariant;
  /** In ms; 0 or less keeps the toast until it is dismissed. */
  duration: number;
  action?: ToastAction;
  closing: boolean;
}

export interface ToastOptions {
  message?: ReactNode;
  description?: ReactNode;
  variant?: ToastVariant;
  duration?: number;
  action?: ToastAction;
}

export const toastExitMs = 220;
export const defaultToastDuration = 4000;

interface ToastState {
  toasts: Toast[];
}

export const toastStore = createStore<ToastState>(() => ({ toasts: [] }));

let lastId = 0;

function isOptions(value: unknown): value is ToastOptions {
  return typeof value === "object" && value !== null && !Array.isArray(value) && !("$$typeof" in value);
}

/** Adds a toast (a message, or options) and gives its id. */
export function toast(messageOrOptions: ReactNode | ToastOptions, options: ToastOptions = {}): number {
  const given = isOptions(messageOrOptions) ? { ...messageOrOptions, ...options } : { ...options, message: messageOrOptions };
  lastId += 1;
  const id = lastId;
  const entry: Toast = {
    id,
    message: given.message ?? "",
    description: given.description,
    variant: given.variant ?? "default",
    duration: given.duration ?? defaultToastDuration,
    action: given.action,
    closing: false,
  };
  toastStore.setState((state) => ({ toasts: [...state.toasts, entry] }));
  if (entry.duration > 0) setTimeout(() => dismissToast(id), entry.duration);
  return id;
}

const withVariant =
  (variant: ToastVariant) =>
  (messageOrOptions: ReactNode | ToastOptions, options: ToastOptions = {}): number =>
    toast(messageOrOptions, { ...options, variant });

export const success = withVariant("success");
export const error = withVariant("error");
export const warning = withVariant("warning");
export const info = withVariant("info");

/** Marks the toast closing; it leaves the list once its exit has played. */
export function dismissToast(id: number): void {
  const found = toastStore.getState().toasts.find((entry) => entry.id === id);
  if (!found || found.closing) return;
  toastStore.setState((state) => ({
    toasts: state.toasts.map((entry) => (entry.id === id ? { ...entry, closing: true } : entry)),
  }));
  setTimeout(() => {
    toastStore.setState((state) => ({ toasts: state.toasts.filter((entry) => entry.id !== id) }));
  }, toastExitMs);
}

export function dismissAllToasts(): void {
  for (const entry of toastStore.getState().toasts) dismissToast(entry.id);
}
