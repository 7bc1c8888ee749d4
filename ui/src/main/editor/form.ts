import { swatch } from "../../shared/palette";
import { timeOfText } from "../../shared/format";
import type { Category, Reminder, ReminderInput } from "../../shared/records";
import { atLocal, toMinutes } from "./clock";
import { CUSTOM_TYPE, IDEAS, type Idea } from "./ideas";
import { DEFAULT_INTERVAL, type EditorForm, type Kind, type ScheduleSettings, WEEKDAYS } from "./model";
import { quietTimes } from "./quiet";
import { defaultSlot, slotForTime } from "./slots";

// What the editor is opened with; every part may be left out. `reuse` asks to use a past
// one-time `reminder` again rather than to edit it.
export interface EditorRequest {
  reminder?: Reminder;
  reuse?: boolean;
  categoryId?: number | null;
  template?: Idea;
}

export type EditorMode = "new" | "edit" | "reuse";

export interface EditorState {
  form: EditorForm;
  // The colour was picked by the person (or came with the reminder), so a type change
  // leaves it alone.
  handColour: boolean;
  // The idea now applied and the form as it was before it, so choosing it again undoes it.
  idea: { index: number; before: { form: EditorForm; handColour: boolean } } | null;
}

export function modeOf(req: EditorRequest): EditorMode {
  if (!req.reminder) return "new";
  return req.reuse ? "reuse" : "edit";
}

export function fromReminder(r: Reminder): EditorForm {
  return {
    id: r.id,
    title: r.title,
    description: r.description,
    categoryId: r.categoryId,
    recurrenceType: r.recurrenceType,
    scheduledDate: r.scheduledDate,
    scheduledTimes: [...r.scheduledTimes],
    recurrenceDays: [...r.recurrenceDays],
    intervalMinutes: r.intervalMinutes,
    windowStart: r.windowStart,
    windowEnd: r.windowEnd,
    gradientId: r.gradientId,
    enabled: r.enabled,
    snoozeDuration: r.snoozeDuration,
    icon: r.icon ?? null,
    ringInQuiet: r.ringInQuiet ?? false,
  };
}

function typeFor(categories: readonly Category[], wanted: number | null | undefined): Category | undefined {
  return (
    categories.find((c) => c.id === wanted) ?? categories.find((c) => c.name === CUSTOM_TYPE) ?? categories[0]
  );
}

export function openEditor(
  req: EditorRequest,
  categories: readonly Category[],
  s: ScheduleSettings,
  now: Date,
): EditorState {
  let state: EditorState;
  if (req.reminder) {
    const form = fromReminder(req.reminder);
    if (req.reuse) {
      const slot = defaultSlot(now, s);
      Object.assign(form, { recurrenceType: "once", scheduledDate: slot.date, scheduledTimes: [slot.time], enabled: true });
    }
    state = { form, handColour: true, idea: null };
  } else {
    const type = typeFor(categories, req.categoryId);
    state = {
      form: {
        id: null,
        title: "",
        description: "",
        categoryId: type?.id ?? null,
        recurrenceType: "daily",
        scheduledDate: null,
        scheduledTimes: [defaultSlot(now, s).time],
        recurrenceDays: [...WEEKDAYS],
        intervalMinutes: DEFAULT_INTERVAL,
        windowStart: null,
        windowEnd: null,
        gradientId: swatch(type?.gradientId).id,
        enabled: true,
        snoozeDuration: null,
        icon: null,
        ringInQuiet: false,
      },
      handColour: false,
      idea: null,
    };
  }
  const template = req.template ? IDEAS.findIndex((i) => i.title === req.template!.title) : -1;
  return template >= 0 ? toggleIdea(state, template, categories, s, now) : state;
}

export function isCustomType(categories: readonly Category[], id: number | null): boolean {
  return categories.find((c) => c.id === id)?.name === CUSTOM_TYPE;
}

export function changeType(state: EditorState, categoryId: number, categories: readonly Category[]): EditorState {
  const type = categories.find((c) => c.id === categoryId);
  const form = { ...state.form, categoryId };
  if (type?.name !== CUSTOM_TYPE) form.icon = null;
  if (!state.handColour && type) form.gradientId = swatch(type.gradientId).id;
  return { ...state, form };
}

export function chooseColour(state: EditorState, gradientId: string): EditorState {
  return { ...state, form: { ...state.form, gradientId }, handColour: true };
}

export function changeKind(state: EditorState, kind: Kind, s: ScheduleSettings, now: Date): EditorState {
  const f: EditorForm = { ...state.form, recurrenceType: kind };
  const fallbackTime = () => defaultSlot(now, s).time;
  if (kind === "once") {
    const slot = slotForTime(f.scheduledTimes[0] || fallbackTime(), now, s);
    if (!hasTimeAhead(f, now)) {
      f.scheduledDate = slot.date;
      f.scheduledTimes = [slot.time];
    }
  } else {
    f.scheduledDate = null;
  }
  if (kind === "weekly" && f.recurrenceDays.length === 0) f.recurrenceDays = [...WEEKDAYS];
  if (kind === "interval") {
    f.recurrenceDays = [];
    f.intervalMinutes = f.intervalMinutes ?? DEFAULT_INTERVAL;
  } else if (f.scheduledTimes.filter((t) => t !== "").length === 0) {
    f.scheduledTimes = [fallbackTime()];
  }
  return { ...state, form: f };
}

function hasTimeAhead(f: EditorForm, now: Date): boolean {
  if (!f.scheduledDate) return false;
  return f.scheduledTimes.some((t) => {
    const m = toMinutes(t);
    const at = m === null ? null : atLocal(f.scheduledDate!, m);
    return at !== null && at.getTime() > now.getTime();
  });
}

function applyIdea(state: EditorState, idea: Idea, categories: readonly Category[], s: ScheduleSettings, now: Date): EditorState {
  const type = categories.find((c) => c.name === idea.type);
  const f: EditorForm = {
    ...state.form,
    title: idea.title,
    description: idea.note ?? "",
    categoryId: type ? type.id : state.form.categoryId,
    gradientId: idea.colour,
    icon: idea.icon,
    recurrenceType: idea.kind,
    scheduledTimes: idea.times ? [...idea.times] : [defaultSlot(now, s).time],
    recurrenceDays: idea.days ? [...idea.days] : idea.kind === "interval" ? [] : [...WEEKDAYS],
    intervalMinutes: idea.interval ?? DEFAULT_INTERVAL,
    scheduledDate: null,
    windowStart: null,
    windowEnd: null,
  };
  if (idea.kind === "once") {
    const slot = slotForTime(f.scheduledTimes[0], now, s);
    f.scheduledDate = slot.date;
    f.scheduledTimes = [slot.time];
  }
  return { ...state, form: f, handColour: true };
}

// Choosing an idea fills the form from it; choosing the idea now applied puts the form back.
export function toggleIdea(
  state: EditorState,
  index: number,
  categories: readonly Category[],
  s: ScheduleSettings,
  now: Date,
): EditorState {
  if (state.idea?.index === index) return { ...state.idea.before, idea: null };
  const before = { form: state.form, handColour: state.handColour };
  return { ...applyIdea(state, IDEAS[index], categories, s, now), idea: { index, before } };
}

// What `save_reminder` receives. Interval reminders carry no times; the quiet-hours
// exception is kept only while some time is quiet at all.
export function toInput(form: EditorForm, s: ScheduleSettings): ReminderInput {
  const interval = form.recurrenceType === "interval";
  const times = interval ? [] : [...new Set(form.scheduledTimes.filter((t) => t !== ""))].sort();
  return {
    ...form,
    title: form.title.trim(),
    description: form.description.trim(),
    scheduledTimes: times,
    // The page shows an empty custom gap as the usual hour; that is what gets stored. Other
    // kinds keep no gap or window, so none is sent.
    intervalMinutes: interval ? (form.intervalMinutes ?? DEFAULT_INTERVAL) : null,
    windowStart: interval ? form.windowStart : null,
    windowEnd: interval ? form.windowEnd : null,
    ringInQuiet: form.ringInQuiet && quietTimes(form, s).length > 0,
  };
}

// The toast after a successful save.
export function savedText(mode: EditorMode, form: EditorForm, s: ScheduleSettings): string {
  const title = form.title.trim();
  const head = mode === "new" ? `“${title}” is all set` : mode === "reuse" ? `“${title}” is back on` : "Saved";
  if (form.ringInQuiet || quietTimes(form, s).length === 0) return head;
  return form.recurrenceType === "once"
    ? `${head}. It will wait until ${timeOfText(s.quietEnd)}.`
    : `${head}. It won't ring during quiet hours.`;
}
