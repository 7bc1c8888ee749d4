import { useEffect, useState } from "preact/hooks";
import { everyWhileVisible } from "../../../shared/visible";

// The screen's own clock: a Date that moves on every `everyMs`.
export function useClock(everyMs: number): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    return everyWhileVisible(() => setNow(new Date()), everyMs);
  }, [everyMs]);
  return now;
}
