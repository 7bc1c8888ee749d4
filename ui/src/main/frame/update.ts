// The update pill of the top bar and the percent Settings shows. The status itself is the
// store's: read once at start, then kept by the program's update events.
import type { UpdateStatus } from "../../shared/records";

interface UpdatePill {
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
