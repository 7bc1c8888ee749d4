// The toast list: at most three, the newest last, each with a lifetime fitting what it says.

export type ToastTone = "info" | "error";

export interface ToastAction {
  label: string;
  run: () => unknown;
}

export interface Toast {
  id: number;
  text: string;
  tone: ToastTone;
  action?: ToastAction;
}

const MAX_TOASTS = 3;

export function addToast(list: readonly Toast[], toast: Toast): Toast[] {
  return [...list.slice(-(MAX_TOASTS - 1)), toast];
}

export function removeToast(list: readonly Toast[], id: number): Toast[] {
  return list.filter((t) => t.id !== id);
}

// An action needs time to be reached; an error needs time to be read.
export function toastLifetime(t: Pick<Toast, "tone" | "action">): number {
  if (t.action) return 6500;
  return t.tone === "error" ? 5200 : 2800;
}
