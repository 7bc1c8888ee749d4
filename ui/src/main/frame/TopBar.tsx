import { Coffee, Pause, Plus, Settings as SettingsIcon } from "lucide-preact";
import { useEffect, useRef, useState } from "preact/hooks";
import type { Route } from "../app-routes";
import { useStore, useStoreState } from "../store";
import { Logo } from "./Logo";
import { PauseMenu } from "./PauseMenu";
import { pauseStatus } from "./status";
import { updatePill } from "./update";
import { everyWhileVisible } from "../../shared/visible";

const STATUS_EVERY_MS = 30_000;

const nav: { route: Route; label: string; keys: string }[] = [
  { route: "today", label: "Today", keys: "Ctrl+1" },
  { route: "reminders", label: "Reminders", keys: "Ctrl+2" },
  { route: "focus", label: "Focus", keys: "Ctrl+3" },
  { route: "progress", label: "Progress", keys: "Ctrl+4" },
];

// A press on the bar's empty parts moves the window, as a title bar would.
function startDrag(e: MouseEvent) {
  if (e.button !== 0) return;
  if ((e.target as HTMLElement).closest("button, a, input, [role=menu]")) return;
  void window.ilvane?.startDrag?.().catch(() => {});
}

// The clock in Unix seconds, read again every everyMs.
export function useNowSeconds(everyMs: number): number {
  const [now, setNow] = useState(() => Date.now() / 1000);
  useEffect(() => {
    return everyWhileVisible(() => setNow(Date.now() / 1000), everyMs);
  }, [everyMs]);
  return now;
}

export function TopBar() {
  const store = useStore();
  const { route, settings, update } = useStoreState();
  const now = useNowSeconds(STATUS_EVERY_MS);
  const status = pauseStatus(settings.pausedUntil, now);
  const pill = updatePill(update);
  const statusButton = useRef<HTMLButtonElement>(null);
  const [pauseOpen, setPauseOpen] = useState(false);

  const go = (r: Route) => {
    if (r === "reminders") store.setTypeFilter("all");
    store.go(r);
  };


  return (
    <header class="top-bar" onMouseDown={startDrag}>
      <div class="brand">
        <span class="brand-mark" id="brand-logo">
          <Logo />
        </span>
        <span class="brand-name">Ilvane</span>
      </div>

      <nav class="nav-pill" aria-label="Screens">
        {nav.map((n) => (
          <button
            type="button"
            key={n.route}
            class="nav-item"
            title={`${n.label} (${n.keys})`}
            aria-current={route === n.route ? "page" : undefined}
            onClick={() => go(n.route)}
          >
            {n.label}
          </button>
        ))}
        <span class="nav-sep" aria-hidden="true" />
        <button
          type="button"
          class="nav-item nav-icon"
          title="Settings (Ctrl+,)"
          aria-label="Settings"
          aria-current={route === "settings" ? "page" : undefined}
          onClick={() => go("settings")}
        >
          <SettingsIcon size={17} strokeWidth={1.9} aria-hidden="true" />
        </button>
      </nav>

      <div class="bar-end">
        {pill ? (
          <button type="button" class="update-pill" disabled={!pill.enabled} title={pill.title} onClick={() => void store.installUpdate()}>
            {pill.label}
          </button>
        ) : null}
        <button type="button" class="bar-icon" title="Support Ilvane" aria-label="Support Ilvane" onClick={() => store.openSupport()}>
          <Coffee size={17} strokeWidth={1.9} aria-hidden="true" />
        </button>
        <button
          ref={statusButton}
          type="button"
          class={`status-pill${status.paused ? " paused" : ""}`}
          title={status.title}
          aria-haspopup="menu"
          aria-expanded={pauseOpen}
          onClick={() => setPauseOpen((o) => !o)}
        >
          {status.paused ? <Pause size={13} strokeWidth={2.4} aria-hidden="true" /> : <span class="status-dot" aria-hidden="true" />}
          <span>{status.label}</span>
        </button>
        <button
          type="button"
          class="new-button"
          title="New reminder (Ctrl+N)"
          aria-label="New reminder"
          onClick={() => store.openNewReminder()}
        >
          <Plus size={16} strokeWidth={2.4} aria-hidden="true" />
          <span>New</span>
        </button>
      </div>
      {pauseOpen && statusButton.current ? (
        <PauseMenu trigger={statusButton.current} onClose={() => setPauseOpen(false)} />
      ) : null}
    </header>
  );
}
