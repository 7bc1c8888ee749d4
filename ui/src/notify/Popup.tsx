// The pop-up: the visible cards as a stack, the summary bar, and the person's answers.
// It keeps no data of its own; every change arrives as a fresh state.
import type { ComponentChildren } from "preact";
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "preact/hooks";
import { invoke, type NotifyItem, type NotifyState } from "../shared/api";
import { type CardActionChoice, NotificationCard } from "../shared/card/NotificationCard";
import { Boundary } from "../shared/Boundary";
import { chime } from "../shared/chime";
import { chipLabel } from "../shared/format";
import { colorStyle } from "../shared/palette";
import { events, listen } from "../shared/events";
import { useTheme } from "../shared/theme";
import { actionOf, cardProps, isBottom, isLeft, stackOrder, summary } from "./stack";

const leaveMs = 170;
const seenAfterMs = 50;

export function Notify() {
  const [state, setState] = useState<NotifyState | null>(null);
  const [leaving, setLeaving] = useState<ReadonlySet<string>>(new Set());
  const seen = useRef(new Set<string>());
  const inFlight = useRef(new Set<string>());
  const stack = useRef<HTMLDivElement>(null);
  const lastHeight = useRef(-1);

  const reread = useCallback(() => {
    invoke("notify_current").then(setState, () => {});
  }, []);

  useEffect(() => {
    invoke("notify_mounted").then(setState, () => {});
    const stops = [listen(events.notifyChanged, reread), listen(events.settingsChanged, reread)];
    return () => stops.forEach((s) => s.then((stop) => stop()));
  }, [reread]);

  useTheme(state ? state.theme || "dark" : null);

  const items = state?.items ?? [];
  const position = state?.position ?? "top-right";
  const keys = items.map((i) => i.key).join("\n");
  const shown = useRef(0);
  shown.current = items.length;

  const report = useCallback((height: number) => {
    lastHeight.current = height;
    invoke("notify_layout", { height }).catch(() => {});
  }, []);

  // Before paint, and without waiting for a frame: the window may not be shown yet, so
  // no frame may come until the height has been reported.
  useLayoutEffect(() => {
    if (!state) return;
    const el = stack.current;
    report(items.length && el ? Math.ceil(el.getBoundingClientRect().height) : 0);
    const fresh = items.some((i) => !seen.current.has(i.key));
    if (fresh) {
      if (state.soundEnabled) chime(state.soundVolume);
      const scroller = el?.parentElement;
      if (scroller) scroller.scrollTop = isBottom(position) ? scroller.scrollHeight : 0;
    }
    const current = items.map((i) => i.key);
    const timer = setTimeout(() => current.forEach((k) => seen.current.add(k)), seenAfterMs);
    return () => clearTimeout(timer);
    // Runs on a change of the keys or of the corner, not on every re-drawn state.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [keys, position, state !== null]);

  // Later size changes (a menu opening, a card leaving) are reported as they happen.
  const any = items.length > 0;
  useEffect(() => {
    const el = stack.current;
    if (!el || !any || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => {
      // The observer outlives the last card until its effect is cleaned up after paint;
      // the empty stack's padding is no height to report after the 0 already sent.
      if (!shown.current) return;
      const h = Math.ceil(el.getBoundingClientRect().height);
      if (Math.abs(h - lastHeight.current) > 1) report(h);
    });
    observer.observe(el);
    return () => observer.disconnect();
  }, [any, report]);

  const answer = (item: NotifyItem, choice: CardActionChoice) => {
    const key = item.key;
    if (inFlight.current.has(key)) return;
    inFlight.current.add(key);
    setLeaving((s) => new Set(s).add(key));
    setTimeout(() => {
      const args = { key, action: actionOf(item, choice.action), ...(choice.action === "snooze" ? { minutes: choice.minutes } : {}) };
      invoke("notify_action", args)
        .catch(() => {})
        .finally(() => {
          inFlight.current.delete(key);
          setLeaving((s) => {
            const next = new Set(s);
            next.delete(key);
            return next;
          });
          reread();
        });
    }, leaveMs);
  };

  const answerAll = (action: "snooze" | "dismiss") => {
    setLeaving(new Set(items.map((i) => i.key)));
    setTimeout(() => {
      invoke("notify_all", { action })
        .catch(() => {})
        .finally(() => {
          setLeaving(new Set());
          reread();
        });
    }, leaveMs);
  };

  if (!state) return null;

  const bar =
    items.length > 1 ? (
      <div class="notify-bar" role="toolbar" aria-label={`${items.length} reminders`}>
        <span class="notify-bar-text">{summary(items.length, state.waiting)}</span>
        <button type="button" class="notify-bar-button" onClick={() => answerAll("snooze")}>
          Snooze all
        </button>
        <button type="button" class="notify-bar-button" onClick={() => answerAll("dismiss")}>
          Clear all
        </button>
      </div>
    ) : null;

  const now = Math.floor(Date.now() / 1000);
  return (
    <main class={`notify-scroll${isLeft(position) ? " from-left" : ""}`} aria-label="Ilvane reminders" aria-live="polite">
      <div class="notify-stack" ref={stack}>
        {items.length ? (
          <>
            {isBottom(position) ? null : bar}
            {stackOrder(items, position).map((item) => (
              <CardSlot key={item.key} entering={!seen.current.has(item.key)} leaving={leaving.has(item.key)}>
                <Boundary retry={item} fallback={<PlainCard item={item} onAction={(c) => answer(item, c)} />}>
                  <NotificationCard {...cardProps(item, state, now)} class="notify-card" onAction={(c) => answer(item, c)} />
                </Boundary>
              </CardSlot>
            ))}
            {isBottom(position) ? bar : null}
          </>
        ) : null}
      </div>
    </main>
  );
}

// Where one card rests. The slot never moves: the card slides inside it and is clipped
// to it, and the slot wears the card's shadow once the card has landed. A transparent
// window does not reliably clear what its page stops covering, so nothing may ever be
// drawn outside the card's resting box but the one shadow.
function CardSlot(props: { entering: boolean; leaving: boolean; children: ComponentChildren }) {
  // Whether it arrived new is fixed when it first appears, so the entry animation runs
  // to its end even after the key counts as seen.
  const [entering] = useState(props.entering);
  return <div class={`notify-slot${entering ? " entering" : ""}${props.leaving ? " leaving" : ""}`}>{props.children}</div>;
}

// What a card still shows when drawing its full form failed: the title and the answers,
// built from the item's own fields with nothing that could fail again.
function PlainCard(props: { item: NotifyItem; onAction: (c: CardActionChoice) => void }) {
  const { item, onAction } = props;
  return (
    <div class="ncard notify-card" style={colorStyle(item.gradientId)} role="article" aria-label={`Reminder: ${item.title}`}>
      <h2 class="ncard-title">{item.title}</h2>
      {item.body ? <p class="ncard-body">{item.body}</p> : null}
      <div class="ncard-actions">
        {item.primary ? (
          <button type="button" class="ncard-primary" onClick={() => onAction({ action: "primary" })}>
            {item.primary.label}
          </button>
        ) : null}
        {item.canSnooze ? (
          <button type="button" class="ncard-snooze-main" onClick={() => onAction({ action: "snooze", minutes: item.snoozeMinutes })}>
            {`Snooze ${chipLabel(item.snoozeMinutes)}`}
          </button>
        ) : null}
        {item.canDismiss ? (
          <button type="button" class="ncard-snooze-main" onClick={() => onAction({ action: "dismiss" })}>
            Skip this time
          </button>
        ) : null}
      </div>
    </div>
  );
}
