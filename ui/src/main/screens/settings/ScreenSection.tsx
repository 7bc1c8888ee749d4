// "On screen": where cards appear, their sound and how they snooze.
import { Monitor, MousePointer2, Play, Sparkles } from "lucide-preact";
import { useState } from "preact/hooks";
import { snoozeChoices } from "../../../shared/card/snooze";
import { chime } from "../../../shared/chime";
import { chipLabel } from "../../../shared/format";
import type { NotificationPosition, Settings } from "../../../shared/records";
import { Segmented, Switch } from "../../../shared/widgets";
import { Chip } from "../../editor/Chip";
import { useStore, useStoreState } from "../../store";
import { Group, Row } from "./Rows";

const corners: { value: NotificationPosition; label: string }[] = [
  { value: "top-left", label: "Top left" },
  { value: "top-right", label: "Top right" },
  { value: "bottom-left", label: "Bottom left" },
  { value: "bottom-right", label: "Bottom right" },
];

function Corners(props: { value: NotificationPosition; onChange: (v: NotificationPosition) => void }) {
  const move = (e: KeyboardEvent, index: number) => {
    const step = e.key === "ArrowRight" || e.key === "ArrowDown" ? 1 : e.key === "ArrowLeft" || e.key === "ArrowUp" ? -1 : 0;
    if (!step) return;
    e.preventDefault();
    const next = corners[(index + step + corners.length) % corners.length];
    props.onChange(next.value);
    ((e.currentTarget as HTMLElement).parentElement?.querySelector(`[data-corner="${next.value}"]`) as HTMLElement | null)?.focus();
  };
  return (
    <div role="radiogroup" aria-label="Notification position" class="set-corners">
      {corners.map((c, i) => (
        <button
          type="button"
          role="radio"
          key={c.value}
          data-corner={c.value}
          class={`set-corner ${c.value}`}
          aria-checked={c.value === props.value}
          tabIndex={c.value === props.value ? 0 : -1}
          onClick={() => props.onChange(c.value)}
          onKeyDown={(e) => move(e, i)}
        >
          <span class="set-corner-screen" aria-hidden="true">
            <span class="set-corner-card" />
          </span>
          <span>{c.label}</span>
        </button>
      ))}
    </div>
  );
}

// A slider that shows its value while dragged and stores it when let go.
function Slider(props: { label: string; value: number; min: number; max: number; step: number; onDraft?: (v: number) => void; onCommit: (v: number) => void; class?: string }) {
  return (
    <input
      type="range"
      class={`set-slider ${props.class ?? ""}`}
      aria-label={props.label}
      min={props.min}
      max={props.max}
      step={props.step}
      value={props.value}
      style={{ "--fill": `${((props.value - props.min) / (props.max - props.min)) * 100}%` }}
      onInput={(e) => props.onDraft?.(Number(e.currentTarget.value))}
      onChange={(e) => props.onCommit(Number(e.currentTarget.value))}
    />
  );
}

function Margins(props: { settings: Settings }) {
  const store = useStore();
  const [draft, setDraft] = useState<{ x?: number; y?: number }>({});
  const x = draft.x ?? props.settings.notificationMarginX;
  const y = draft.y ?? props.settings.notificationMarginY;
  return (
    <Row title="Distance from the edges" hint={`${x}px across · ${y}px down`}>
      <div class="set-sliders">
        <label class="set-slider-row">
          <span aria-hidden="true">Across</span>
          <Slider
            label="Horizontal margin"
            value={x}
            min={0}
            max={160}
            step={2}
            onDraft={(v) => setDraft((d) => ({ ...d, x: v }))}
            onCommit={(v) => {
              setDraft((d) => ({ ...d, x: undefined }));
              void store.updateSettings({ notificationMarginX: v });
            }}
          />
        </label>
        <label class="set-slider-row">
          <span aria-hidden="true">Down</span>
          <Slider
            label="Vertical margin"
            value={y}
            min={0}
            max={160}
            step={2}
            onDraft={(v) => setDraft((d) => ({ ...d, y: v }))}
            onCommit={(v) => {
              setDraft((d) => ({ ...d, y: undefined }));
              void store.updateSettings({ notificationMarginY: v });
            }}
          />
        </label>
      </div>
    </Row>
  );
}

function Volume(props: { settings: Settings }) {
  const store = useStore();
  const [draft, setDraft] = useState<number | null>(null);
  const volume = draft ?? props.settings.soundVolume;
  return (
    <Row
      title="Volume"
      class="set-volume"
      control={() => (
        <div class="set-inline">
          <Slider
            label="Volume"
            class="wide"
            value={volume}
            min={0}
            max={1}
            step={0.05}
            onDraft={setDraft}
            onCommit={(v) => {
              setDraft(null);
              void store.updateSettings({ soundVolume: v });
            }}
          />
          <button type="button" class="w-button" onClick={() => chime(volume)}>
            <Play size={14} fill="currentColor" aria-hidden="true" />
            Play chime
          </button>
        </div>
      )}
    />
  );
}

export function ScreenSection() {
  const store = useStore();
  const { settings } = useStoreState();
  return (
    <>
      <Group title="Where reminders appear">
        <Row
          title="Position"
          hint="Where reminders float on your screen."
          control={() => <Corners value={settings.notificationPosition} onChange={(v) => void store.updateSettings({ notificationPosition: v })} />}
        />
        <Row
          title="Screen"
          hint="With several monitors, choose where reminders appear."
          control={() => (
            <Segmented
              label="Monitor"
              value={settings.notificationMonitor}
              options={[
                { value: "primary", label: "Main screen", icon: <Monitor size={15} aria-hidden="true" /> },
                { value: "cursor", label: "Screen with my mouse", icon: <MousePointer2 size={15} aria-hidden="true" /> },
              ]}
              onChange={(v) => void store.updateSettings({ notificationMonitor: v })}
            />
          )}
        />
        <Margins settings={settings} />
        <Row
          title="Try it"
          hint="Shows a sample reminder where it will appear."
          control={() => (
            <button
              type="button"
              class="w-button primary"
              onClick={() => void store.previewSample()}
            >
              <Sparkles size={15} aria-hidden="true" />
              Preview a Reminder
            </button>
          )}
        />
      </Group>

      <Group title="Sound">
        <Row
          title="Chime"
          hint="A soft sound when a reminder appears."
          control={(id) => <Switch on={settings.soundEnabled} labelledBy={id} onChange={(v) => void store.updateSettings({ soundEnabled: v })} />}
        />
        {settings.soundEnabled ? <Volume settings={settings} /> : null}
      </Group>

      <Group title="Snoozing">
        <Row title="Default snooze" hint="Used when a reminder doesn't set its own.">
          <div class="set-chips" role="group" aria-label="Default snooze">
            {snoozeChoices.map((m) => (
              <Chip key={m} pressed={settings.defaultSnooze === m} onClick={() => void store.updateSettings({ defaultSnooze: m })}>
                {chipLabel(m)}
              </Chip>
            ))}
          </div>
        </Row>
        <Row
          title="Gentler snoozing"
          hint="After a reminder has been snoozed twice, offer a quick “Remind me in 2 min” instead of another long snooze."
          control={(id) => <Switch on={settings.gentleSnooze} labelledBy={id} onChange={(v) => void store.updateSettings({ gentleSnooze: v })} />}
        />
      </Group>
    </>
  );
}
