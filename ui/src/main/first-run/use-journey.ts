// The journey as the letters need it: asked at start, when the last letter or the
// reminders change, every hour and on every data change. A failure counts as none.
import { useEffect, useState } from "preact/hooks";
import { journey } from "../../shared/api";
import { events, listen } from "../../shared/events";
import type { Journey, Reminder } from "../../shared/records";

const JOURNEY_EVERY_MS = 3_600_000;

// Changes whenever a reminder is added, removed or saved; not on a plain refresh.
function remindersKey(reminders: readonly Reminder[]): string {
  return reminders.map((r) => `${r.id}:${r.updatedAt}:${r.enabled ? 1 : 0}`).join(",");
}

export function useJourney(lastLetter: number, reminders: readonly Reminder[]): Journey | null {
  const [value, setValue] = useState<Journey | null>(null);
  const [asked, setAsked] = useState(0);
  const key = remindersKey(reminders);

  useEffect(() => {
    const again = () => setAsked((n) => n + 1);
    const stop = listen(events.dataChanged, again);
    const timer = window.setInterval(again, JOURNEY_EVERY_MS);
    return () => {
      void stop.then((f) => f());
      window.clearInterval(timer);
    };
  }, []);

  useEffect(() => {
    let live = true;
    journey().then(
      (j) => live && setValue(j),
      () => live && setValue(null),
    );
    return () => {
      live = false;
    };
  }, [lastLetter, key, asked]);

  return value;
}
