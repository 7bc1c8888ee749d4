// The schedule part of the form: the day, the week days, the times, or the gap and window.
import { Minus, Plus } from "lucide-preact";
import { useEffect, useRef, useState } from "preact/hooks";
import { snoozeChoices } from "../../shared/card/snooze";
import { chipLabel, parseLocalDate, shortDate, timeOfText, weekdayInitials, weekdayNames } from "../../shared/format";
import type { Settings } from "../../shared/records";
import { Field, Switch, TimeField } from "../../shared/widgets";
import { Chip } from "./Chip";
import { addDays, isoDate } from "./clock";
import { ALL_DAYS, type EditorForm } from "./model";
import { MonthGrid } from "./MonthGrid";
import { quietTimes } from "./quiet";
import { anotherTime } from "./slots";
import { quietNote, workingHint } from "./texts";

const MAX_TIMES = 12;
const GAPS = [20, 30, 45, 60, 90, 120] as const;

interface Props {
  form: EditorForm;
  settings: Settings;
  now: Date;
  set: (patch: Partial<EditorForm>) => void;
  moveOutOfQuiet: () => void;
}

function toggleDay(days: readonly number[], day: number): number[] {
  const has = days.includes(day);
  return (has ? days.filter((d) => d !== day) : [...days, day]).sort((a, b) => a - b);
}

function DayChips(props: { days: readonly number[]; onChange: (days: number[]) => void; label: string }) {
  return (
    <div class="ed-row" role="group" aria-label={props.label}>
      {ALL_DAYS.map((d) => (
        <Chip key={d} class="ed-day-chip" pressed={props.days.includes(d)} label={weekdayNames[d]} title={weekdayNames[d]} onClick={() => props.onChange(toggleDay(props.days, d))}>
          {weekdayInitials[d]}
        </Chip>
      ))}
    </div>
  );
}

function OnceDate(p: Props) {
  const [picking, setPicking] = useState(false);
  const today = isoDate(p.now);
  const tomorrow = addDays(today, 1);
  const date = p.form.scheduledDate;
  const other = date !== null && date !== today && date !== tomorrow;
  return (
    <Field label="On" group id="ed-on">
      <div class="ed-row ed-date-row">
        <Chip pressed={date === today} onClick={() => p.set({ scheduledDate: today })}>
          Today
        </Chip>
        <Chip pressed={date === tomorrow} onClick={() => p.set({ scheduledDate: tomorrow })}>
          Tomorrow
        </Chip>
        <Chip pressed={other} onClick={() => setPicking((v) => !v)}>
          {other ? shortDate(parseLocalDate(date!)!) : "Pick a Day"}
        </Chip>
      </div>
      {picking ? (
        <MonthGrid
          value={date}
          today={today}
          onPick={(iso) => {
            p.set({ scheduledDate: iso });
            setPicking(false);
          }}
          onClose={() => setPicking(false)}
        />
      ) : null}
    </Field>
  );
}

function Times(p: Props) {
  const times = p.form.scheduledTimes;
  const setAt = (i: number, v: string) => p.set({ scheduledTimes: times.map((t, j) => (j === i ? v : t)) });
  const quiet = quietTimes(p.form, p.settings);
  const note = quiet.length ? quietNote(quiet, p.form.ringInQuiet, p.form.recurrenceType === "once", p.settings) : null;
  // A note that comes up while the person types a time may open below the form's fold,
  // its buttons under the footer: it is brought into view. One there on opening is not.
  const noteBox = useRef<HTMLDivElement>(null);
  const hasNote = note !== null;
  const hadNote = useRef(hasNote);
  useEffect(() => {
    if (hasNote && !hadNote.current) noteBox.current?.scrollIntoView({ block: "nearest" });
    hadNote.current = hasNote;
  }, [hasNote]);
  return (
    <Field label={times.length > 1 ? "At these times" : "At"} group id="ed-at">
      <div class="ed-times">
        {times.map((t, i) => (
          <span class="ed-time" key={i}>
            <TimeField label={`Time ${i + 1}`} value={t} onChange={(v) => setAt(i, v)} />
            {times.length > 1 ? (
              <button type="button" class="ed-icon-button" aria-label="Remove time" title="Remove time" onClick={() => p.set({ scheduledTimes: times.filter((_, j) => j !== i) })}>
                <Minus size={15} aria-hidden="true" />
              </button>
            ) : null}
          </span>
        ))}
        {times.length < MAX_TIMES ? (
          <button type="button" class="ed-add" onClick={() => p.set({ scheduledTimes: [...times, anotherTime(times)] })}>
            <Plus size={15} aria-hidden="true" />
            Another Time
          </button>
        ) : null}
      </div>
      {note ? (
        <div class="ed-quiet" role="note" ref={noteBox}>
          <p>
            {note.text}
            {note.then ? <> {note.then}</> : null}
          </p>
          <div class="ed-quiet-actions">
            {p.form.ringInQuiet ? (
              <button type="button" class="w-button ghost" onClick={() => p.set({ ringInQuiet: false })}>
                Keep It Quiet
              </button>
            ) : (
              <>
                <button type="button" class="w-button ghost" onClick={() => p.set({ ringInQuiet: true })}>
                  Ring Anyway
                </button>
                <button type="button" class="w-button" onClick={p.moveOutOfQuiet}>
                  Move to {timeOfText(p.settings.quietEnd)}
                </button>
              </>
            )}
          </div>
        </div>
      ) : null}
    </Field>
  );
}

function Interval(p: Props) {
  const minutes = p.form.intervalMinutes;
  const customOf = (m: number | null) => (m !== null && !(GAPS as readonly number[]).includes(m) ? String(m) : "");
  const [custom, setCustom] = useState(() => customOf(minutes));
  // A gap set from elsewhere (an idea, an idea taken back) replaces what the field holds,
  // in the same drawing; the person's own typing, which set that gap, stays as typed.
  const seen = useRef(minutes);
  if (seen.current !== minutes) {
    seen.current = minutes;
    const next = custom.trim() !== "" && Number(custom) === minutes ? custom : customOf(minutes);
    if (next !== custom) setCustom(next);
  }
  const working = p.form.windowStart === null && p.form.windowEnd === null;
  const s = p.settings;
  const onWorking = (on: boolean) =>
    p.set(on ? { windowStart: null, windowEnd: null, recurrenceDays: [] } : { windowStart: s.workingStart, windowEnd: s.workingEnd, recurrenceDays: [...s.workingDays] });
  const ownDays = p.form.recurrenceDays.length ? p.form.recurrenceDays : ALL_DAYS;
  return (
    <>
      <Field label="Every" group id="ed-every">
        <div class="ed-row">
          {GAPS.map((g) => (
            <Chip
              key={g}
              pressed={custom === "" && minutes === g}
              onClick={() => {
                setCustom("");
                p.set({ intervalMinutes: g });
              }}
            >
              {chipLabel(g)}
            </Chip>
          ))}
          <span class="ed-custom">
            <input
              type="number"
              class="w-input"
              min={5}
              max={720}
              step={1}
              inputMode="numeric"
              aria-label="Custom minutes"
              placeholder="Custom"
              value={custom}
              onInput={(e) => {
                const text = e.currentTarget.value;
                setCustom(text);
                p.set({ intervalMinutes: text.trim() === "" ? null : Number(text) });
              }}
            />
            <span class="ed-unit">min</span>
          </span>
        </div>
      </Field>
      <div class="ed-switch-row">
        <span id="ed-working">Only during my working hours</span>
        <Switch on={working} onChange={onWorking} labelledBy="ed-working" />
      </div>
      {working ? (
        <p class="w-field-hint ed-hint">{workingHint(s)}</p>
      ) : (
        <div class="ed-window">
          <div class="ed-row ed-window-times">
            <label class="ed-inline">
              <span>From</span>
              <TimeField value={p.form.windowStart ?? ""} onChange={(v) => p.set({ windowStart: v || null })} />
            </label>
            <span class="ed-to">to</span>
            <label class="ed-inline">
              <span>Until</span>
              <TimeField value={p.form.windowEnd ?? ""} onChange={(v) => p.set({ windowEnd: v || null })} />
            </label>
          </div>
          <DayChips label="Days" days={ownDays} onChange={(days) => p.set({ recurrenceDays: days.length === 7 ? [] : days })} />
        </div>
      )}
    </>
  );
}

export function WhenFields(p: Props) {
  const kind = p.form.recurrenceType;
  return (
    <>
      {kind === "once" ? <OnceDate {...p} /> : null}
      {kind === "weekly" ? (
        <Field label="On" group id="ed-days">
          <DayChips label="Days" days={p.form.recurrenceDays} onChange={(days) => p.set({ recurrenceDays: days })} />
        </Field>
      ) : null}
      {kind === "interval" ? <Interval {...p} /> : <Times {...p} />}
    </>
  );
}

export function SnoozeField(p: { value: number | null; usual: number; onChange: (v: number | null) => void }) {
  return (
    <Field label="Snooze for" group id="ed-snooze">
      <div class="ed-row">
        <Chip pressed={p.value === null} onClick={() => p.onChange(null)}>
          Usual ({p.usual} min)
        </Chip>
        {snoozeChoices.map((m) => (
          <Chip key={m} pressed={p.value === m} onClick={() => p.onChange(m)}>
            {chipLabel(m)}
          </Chip>
        ))}
      </div>
    </Field>
  );
}
