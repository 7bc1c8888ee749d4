// "Schedule": pausing, working hours and quiet hours.
import { useEffect, useRef, useState } from "preact/hooks";
import { timeOf, weekdayInitials, weekdayNames } from "../../../shared/format";
import type { Settings } from "../../../shared/records";
import { Switch, TimeField } from "../../../shared/widgets";
import { Chip } from "../../editor/Chip";
import { PauseMenu } from "../../frame/PauseMenu";
import { useNowSeconds } from "../../frame/TopBar";
import { useStore, useStoreState } from "../../store";
import { endBeforeStart, quietHint, toggledDays, workingEdit } from "./hours";
import { Group, Row } from "./Rows";

function PauseRow(props: { settings: Settings }) {
  const now = useNowSeconds(30_000);
  const button = useRef<HTMLButtonElement>(null);
  const [open, setOpen] = useState(false);
  const until = props.settings.pausedUntil;
  const paused = until != null && until > now;
  return (
    <Row
      title="Pause all reminders"
      hint={paused ? `Paused until ${timeOf(until!)}.` : "Hold all reminders for a meeting, a workshop or the rest of the day."}
      control={() => (
        <>
          <button type="button" ref={button} class="w-button" aria-haspopup="menu" aria-expanded={open} onClick={() => setOpen((o) => !o)}>
            {paused ? "Change Pause" : "Pause…"}
          </button>
          {open && button.current ? <PauseMenu trigger={button.current} onClose={() => setOpen(false)} /> : null}
        </>
      )}
    />
  );
}

function WorkingHours(props: { settings: Settings }) {
  const store = useStore();
  const { settings } = props;
  // The fields keep what was typed, valid or not, until it makes a proper day.
  const [start, setStart] = useState(settings.workingStart);
  const [end, setEnd] = useState(settings.workingEnd);
  // A change from elsewhere (a restore, a reset) replaces what the fields hold.
  useEffect(() => {
    setStart(settings.workingStart);
    setEnd(settings.workingEnd);
  }, [settings.workingStart, settings.workingEnd]);
  const edit = workingEdit(start, end, settings);
  const change = (s: string, e: string) => {
    setStart(s);
    setEnd(e);
    const next = workingEdit(s, e, settings);
    if (next.kind === "store") void store.updateSettings(next.patch);
  };
  return (
    <>
      <Row title="Hours" hint={edit.kind === "invalid" ? endBeforeStart : undefined} hintRole={edit.kind === "invalid" ? "alert" : undefined} class={edit.kind === "invalid" ? "invalid" : ""}
        control={() => (
          <div class="set-inline">
            <TimeField class="set-time" label="Working hours start" value={start} invalid={edit.kind === "invalid"} onChange={(v) => change(v, end)} />
            <span class="set-to">to</span>
            <TimeField class="set-time" label="Working hours end" value={end} invalid={edit.kind === "invalid"} onChange={(v) => change(start, v)} />
          </div>
        )}
      />
      <Row
        title="Days"
        control={() => (
          <div class="set-chips days" role="group" aria-label="Working days">
            {weekdayNames.map((name, d) => (
              <Chip
                key={d}
                class="set-day"
                pressed={settings.workingDays.includes(d)}
                label={name}
                title={name}
                onClick={() => {
                  const days = toggledDays(settings.workingDays, d);
                  if (days) void store.updateSettings({ workingDays: days });
                }}
              >
                {weekdayInitials[d]}
              </Chip>
            ))}
          </div>
        )}
      />
    </>
  );
}

function QuietHours(props: { settings: Settings }) {
  const store = useStore();
  const { settings } = props;
  const [start, setStart] = useState(settings.quietStart);
  const [end, setEnd] = useState(settings.quietEnd);
  useEffect(() => {
    setStart(settings.quietStart);
    setEnd(settings.quietEnd);
  }, [settings.quietStart, settings.quietEnd]);
  // Every change is stored as it is made; an emptied field waits for a time.
  const change = (key: "quietStart" | "quietEnd", value: string) => {
    (key === "quietStart" ? setStart : setEnd)(value);
    if (value !== "") void store.updateSettings({ [key]: value });
  };
  return (
    <Row
      title="Quiet between"
      hint={quietHint(settings.quietStart, settings.quietEnd) ?? undefined}
      control={() => (
        <div class="set-inline">
          <TimeField class="set-time" label="Quiet hours start" value={start} onChange={(v) => change("quietStart", v)} />
          <span class="set-to">to</span>
          <TimeField class="set-time" label="Quiet hours end" value={end} onChange={(v) => change("quietEnd", v)} />
        </div>
      )}
    />
  );
}

export function ScheduleSection() {
  const store = useStore();
  const { settings } = useStoreState();
  return (
    <>
      <Group title="Pause">
        <PauseRow settings={settings} />
      </Group>
      <Group title="Working hours">
        <Row
          title="Limit to working hours"
          hint="Repeating reminders only run inside the hours you choose."
          control={(id) => <Switch on={settings.workingEnabled} labelledBy={id} onChange={(v) => void store.updateSettings({ workingEnabled: v })} />}
        />
        {settings.workingEnabled ? <WorkingHours settings={settings} /> : null}
      </Group>
      <Group title="Quiet hours">
        <Row
          title="Stay quiet at set times"
          hint="Repeating reminders are skipped. One-time reminders wait until quiet hours end."
          control={(id) => <Switch on={settings.quietEnabled} labelledBy={id} onChange={(v) => void store.updateSettings({ quietEnabled: v })} />}
        />
        {settings.quietEnabled ? <QuietHours settings={settings} /> : null}
      </Group>
    </>
  );
}
