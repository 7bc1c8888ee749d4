// The cards beside the timer: the floating timer, session lengths and do-not-disturb.
import { BellOff, Clock3, Layers } from "lucide-preact";
import { useEffect, useRef, useState } from "preact/hooks";
import { dndStatus } from "../../../shared/api";
import type { DndStatus, Settings } from "../../../shared/records";
import { Switch } from "../../../shared/widgets";
import { useStore } from "../../store";
import { switchedDisplay } from "../../store-timer-display";
import { commitLength, type LengthRow, lengthRows } from "./lengths";

function SideCard(props: { icon: preact.ComponentChildren; title: string; text: string; id: string; children?: preact.ComponentChildren; control?: preact.ComponentChildren }) {
  return (
    <section class="focus-side-card" aria-labelledby={props.id}>
      <div class="focus-side-head">
        <span class="focus-side-icon" aria-hidden="true">
          {props.icon}
        </span>
        <div class="focus-side-titles">
          <h2 id={props.id}>{props.title}</h2>
          <p>{props.text}</p>
        </div>
        {props.control}
      </div>
      {props.children}
    </section>
  );
}

export function FloatingTimerCard(props: { settings: Settings }) {
  const store = useStore();
  const display = props.settings.timerDisplay;
  const on = display !== "off";
  return (
    <SideCard
      id="focus-floating"
      icon={<Clock3 size={18} />}
      title="While a session runs, show it"
      text="So you can see the time over any app."
      control={
        <Switch
          on={on}
          label="While a session runs, show the timer"
          onChange={(v) => void store.updateSettings({ timerDisplay: switchedDisplay(v, store.shownTimer) })}
        />
      }
    >
      {on ? <p class="focus-side-note">A small floating timer stays over every app. Drag it anywhere.</p> : null}
    </SideCard>
  );
}

function LengthField(props: { row: LengthRow; stored: number }) {
  const store = useStore();
  const { row, stored } = props;
  const [text, setText] = useState(String(stored));
  const editing = useRef(false);
  useEffect(() => {
    if (!editing.current) setText(String(stored));
  }, [stored]);
  const commit = () => {
    editing.current = false;
    const result = commitLength(row, text, stored);
    setText(result.show);
    if (result.store !== undefined) void store.updateSettings({ [row.key]: result.store });
  };
  const id = `focus-length-${row.key}`;
  return (
    <div class="focus-length">
      <label for={id}>{row.label}</label>
      <span class="focus-length-field">
        <input
          id={id}
          type="number"
          class="w-input"
          min={row.min}
          max={row.max}
          inputMode="numeric"
          value={text}
          onFocus={() => (editing.current = true)}
          onInput={(e) => setText(e.currentTarget.value)}
          onBlur={commit}
          onKeyDown={(e) => {
            if (e.key === "Enter") commit();
          }}
        />
        <span class="focus-length-unit" aria-hidden="true">
          {row.unit}
        </span>
      </span>
    </div>
  );
}

export function LengthsCard(props: { settings: Settings }) {
  const store = useStore();
  return (
    <SideCard id="focus-lengths" icon={<Layers size={18} />} title="Session lengths" text="How long each focus and break lasts.">
      <div class="focus-lengths">
        {lengthRows.map((row) => (
          <LengthField key={row.key} row={row} stored={props.settings[row.key]} />
        ))}
      </div>
      <div class="focus-side-row">
        <div>
          <div class="focus-side-row-title" id="focus-autostart">
            Start breaks by themselves
          </div>
          <div class="focus-side-row-hint">You'll still get a card.</div>
        </div>
        <Switch
          on={props.settings.autoStartBreaks}
          label="Start breaks automatically"
          onChange={(v) => void store.updateSettings({ autoStartBreaks: v })}
        />
      </div>
    </SideCard>
  );
}

// Asked at start and whenever the window comes back to the front, since the desktop's
// answer can change while Ilvane runs.
function useDndStatus(): DndStatus | null {
  const [status, setStatus] = useState<DndStatus | null>(null);
  useEffect(() => {
    let live = true;
    const ask = () =>
      dndStatus().then(
        (s) => live && setStatus(s),
        () => {},
      );
    void ask();
    window.addEventListener("focus", ask);
    return () => {
      live = false;
      window.removeEventListener("focus", ask);
    };
  }, []);
  return status;
}

export function DndCard(props: { settings: Settings }) {
  const store = useStore();
  const status = useDndStatus();
  const supported = status?.state === "supported";
  return (
    <SideCard
      id="focus-dnd"
      icon={<BellOff size={18} />}
      title="Turn on Do Not Disturb while I focus"
      text="Silences other apps' notifications during a focus session, then turns it back off."
      control={
        supported ? (
          <Switch on={props.settings.focusDnd} labelledBy="focus-dnd" onChange={(v) => void store.updateSettings({ focusDnd: v })} />
        ) : null
      }
    >
      {status ? (
        <p class={`focus-dnd-status ${status.state}`}>
          <span class="focus-dnd-dot" aria-hidden="true" />
          {status.message}
        </p>
      ) : null}
      <button type="button" class="w-button focus-dnd-open" onClick={() => void store.openDndSetup()}>
        Open Notification Settings
      </button>
    </SideCard>
  );
}
