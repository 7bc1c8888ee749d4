// The timer's state as the screen shows it: read at start, replaced by every change the
// program announces and by the reply of every command this screen sends.
import { useEffect, useState } from "preact/hooks";
import { focusGet } from "../../../shared/api";
import { events, listen } from "../../../shared/events";
import type { FocusState } from "../../../shared/records";

export function useFocusState(): [FocusState | null, (s: FocusState) => void] {
  const [state, setState] = useState<FocusState | null>(null);
  useEffect(() => {
    let live = true;
    focusGet().then(
      (s) => live && setState(s),
      () => {},
    );
    const stop = listen(events.focusChanged, (s) => live && setState(s));
    return () => {
      live = false;
      void stop.then((f) => f());
    };
  }, []);
  return [state, setState];
}

// The clock the ring counts down by: every 250 ms while a phase runs, still otherwise.
export function useTicking(running: boolean): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    setNow(Date.now());
    if (!running) return;
    const timer = window.setInterval(() => setNow(Date.now()), 250);
    return () => window.clearInterval(timer);
  }, [running]);
  return now;
}
