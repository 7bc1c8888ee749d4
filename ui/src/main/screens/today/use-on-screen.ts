import { useCallback, useEffect, useState } from "preact/hooks";
import { notifyPeek } from "../../../shared/api";
import { events, listen } from "../../../shared/events";
import type { NotifyItem } from "../../../shared/records";
import { everyWhileVisible } from "../../../shared/visible";

const PEEK_EVERY_MS = 5_000;

interface OnScreen {
  item: NotifyItem;
  visible: number;
}

// The card the pop-up shows now, asked at start, on every data change and every few
// seconds. A failed ask keeps what was known.
export function useOnScreen(): [OnScreen | null, () => void] {
  const [state, setState] = useState<OnScreen | null>(null);
  const peek = useCallback(() => {
    notifyPeek().then(
      (s) => setState(s.item ? { item: s.item, visible: s.items.length } : null),
      () => undefined,
    );
  }, []);
  useEffect(() => {
    const stopPeeking = everyWhileVisible(peek, PEEK_EVERY_MS);
    const stop = listen(events.dataChanged, peek);
    return () => {
      stopPeeking();
      void stop.then((s) => s());
    };
  }, [peek]);
  return [state, peek];
}
