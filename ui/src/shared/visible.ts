// Work a page does only while its window is shown: a hidden main window keeps its page
// loaded, and its timers would otherwise wake the machine all day for nothing.

type Visibility = Pick<Document, "visibilityState" | "addEventListener" | "removeEventListener">;

// Runs `start` while the page is visible and the stop it returns when the page is
// hidden, starting again when it is shown. Returns the final stop.
export function whileVisible(start: () => () => void, doc: Visibility = document): () => void {
  let stop: (() => void) | null = null;
  const sync = () => {
    if (doc.visibilityState === "visible") {
      stop ??= start();
    } else if (stop) {
      stop();
      stop = null;
    }
  };
  sync();
  doc.addEventListener("visibilitychange", sync);
  return () => {
    doc.removeEventListener("visibilitychange", sync);
    stop?.();
    stop = null;
  };
}

// A timer that runs only while the page is visible; `tick` also runs on each show, so
// what it keeps fresh is fresh again at once.
export function everyWhileVisible(tick: () => void, everyMs: number, doc: Visibility = document): () => void {
  return whileVisible(() => {
    tick();
    const timer = window.setInterval(tick, everyMs);
    return () => window.clearInterval(timer);
  }, doc);
}
