import { useRef, useState } from "preact/hooks";
import { timeOf, timeOfText } from "../../../shared/format";
import { Picture } from "../../../shared/Picture";
import { inQuietHours } from "../../editor/quiet";
import { PauseMenu } from "../../frame/PauseMenu";
import { useStore, useStoreState } from "../../store";
import { notShownKey, readLocal, writeLocal } from "../../store-local";
import { activeNotices, missedCount, missedText } from "./notices";

const hhmm = (d: Date) => `${String(d.getHours()).padStart(2, "0")}:${String(d.getMinutes()).padStart(2, "0")}`;

export function Notices({ now }: { now: Date }) {
  const store = useStore();
  const { settings, agenda } = useStoreState();
  const ackKey = notShownKey(now);
  // Re-read per day: the key changes at midnight and the notice may come back.
  const [acked, setAcked] = useState<string | null>(() => (readLocal(ackKey) === "1" ? ackKey : null));
  const changeButton = useRef<HTMLButtonElement>(null);
  const [menuOpen, setMenuOpen] = useState(false);

  const missed = missedCount(agenda);
  const shown = activeNotices({
    pausedUntil: settings.pausedUntil,
    nowSec: now.getTime() / 1000,
    inQuietHours: inQuietHours(hhmm(now), settings),
    missed,
    missedAcknowledged: acked === ackKey || readLocal(ackKey) === "1",
  });
  if (shown.length === 0) return null;

  return (
    <div class="notices">
      {shown.includes("paused") && (
        <div class="notice" role="status">
          <Picture name="status-paused" size={44} />
          <p>{`Taking a breather until ${timeOf(settings.pausedUntil as number)}. Reminders will wait.`}</p>
          <button ref={changeButton} type="button" class="w-button ghost" aria-haspopup="menu" onClick={() => setMenuOpen(true)}>
            Change
          </button>
          <button type="button" class="w-button primary" onClick={() => void store.resumeReminders()}>
            Resume
          </button>
          {menuOpen && changeButton.current && <PauseMenu trigger={changeButton.current} onClose={() => setMenuOpen(false)} />}
        </div>
      )}
      {shown.includes("quiet") && (
        <div class="notice" role="status">
          <Picture name="status-quiet" size={44} />
          <p>{`Quiet hours until ${timeOfText(settings.quietEnd)}. Repeating reminders rest; one-time ones wait.`}</p>
          <button type="button" class="w-button ghost" onClick={() => void store.updateSettings({ quietEnabled: false })}>
            End Quiet Hours
          </button>
        </div>
      )}
      {shown.includes("missed") && (
        <div class="notice" role="status">
          <Picture name="status-missed" size={44} />
          <p>{missedText(missed)}</p>
          <button
            type="button"
            class="w-button ghost"
            onClick={() => {
              writeLocal(ackKey, "1");
              setAcked(ackKey);
            }}
          >
            Got It
          </button>
        </div>
      )}
    </div>
  );
}
