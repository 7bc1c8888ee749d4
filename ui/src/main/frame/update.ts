// The update status shared by the top bar and Settings: read once at start, then kept by
// the program's update events; checking and installing say so when the computer is offline.
import { updateCheck, updateInstall, updateStatus } from "../../shared/api";
import type { UpdateStatus } from "../../shared/records";
import type { MainStore } from "../store";
import { textOr } from "../../shared/errors";

export const OFFLINE_CHECK = "You're offline. Connect to the internet and try again.";
export const OFFLINE_INSTALL = "You're offline. Connect to the internet to update.";
export const INSTALL_FAILED = "The update didn't finish. Try again in a moment.";

export interface UpdatePill {
  label: string;
  enabled: boolean;
  title: string;
}

// The status carries the downloaded fraction (0 to 1); people read whole percents.
export function updatePercent(progress: number): number {
  return Math.round(Math.min(1, Math.max(0, progress)) * 100);
}

// The pill shows only while an update is on offer or on its way.
export function updatePill(s: UpdateStatus | null): UpdatePill | null {
  if (!s) return null;
  const title = `Update to ${s.version ?? ""} and restart`;
  switch (s.state) {
    case "available":
      return { label: "Update", enabled: true, title };
    case "installing":
      return { label: "Restarting…", enabled: false, title };
    case "downloading":
      return {
        label: s.progress == null ? "Updating…" : `${updatePercent(s.progress)}%`,
        enabled: false,
        title,
      };
    default:
      return null;
  }
}

const online = () => typeof navigator === "undefined" || navigator.onLine !== false;

export async function readUpdateStatus(store: MainStore): Promise<void> {
  const before = store.state.update;
  try {
    const status = await updateStatus();
    // An update event that came while the question was out is newer than its answer.
    if (store.state.update === before) store.setUpdate(status);
  } catch {
    // Without an answer there is simply nothing to offer.
  }
}

export async function checkForUpdate(store: MainStore): Promise<void> {
  if (!online()) {
    const base = store.state.update;
    store.setUpdate({
      state: "error",
      current: base?.current ?? store.state.boot.version,
      version: base?.version ?? null,
      notes: base?.notes ?? null,
      progress: null,
      error: OFFLINE_CHECK,
    });
    return;
  }
  try {
    store.setUpdate(await updateCheck());
  } catch {
    // The status events carry what went wrong.
  }
}

// Resolves with the sentence to show when the install did not go ahead, else null (the
// program restarts on success).
export async function installUpdate(): Promise<string | null> {
  if (!online()) return OFFLINE_INSTALL;
  try {
    await updateInstall();
    return null;
  } catch (e) {
    return textOr(e, INSTALL_FAILED);
  }
}
