// A small world for the editor's rules: settings with working hours 09:00 to 18:00 on
// weekdays, the built-in types, and a clock read at a chosen local minute.
import type { Category } from "../../../src/shared/records";
import type { EditorForm, ScheduleSettings } from "../../../src/main/editor/model";

export const settings: ScheduleSettings = {
  quietEnabled: false,
  quietStart: "22:00",
  quietEnd: "07:00",
  workingEnabled: true,
  workingStart: "09:00",
  workingEnd: "18:00",
  workingDays: [0, 1, 2, 3, 4],
};

export const quiet = (start = "22:00", end = "07:00"): ScheduleSettings => ({
  ...settings,
  quietEnabled: true,
  quietStart: start,
  quietEnd: end,
});

const type = (id: number, name: string, icon: string, gradientId: string): Category => ({
  id,
  name,
  icon,
  gradientId,
  builtin: true,
  sortOrder: id,
});

export const categories: Category[] = [
  type(1, "Hydration", "droplet", "aurora"),
  type(2, "Physical wellness", "person-standing", "emerald-flow"),
  type(3, "Personal", "heart", "rose-nebula"),
  type(4, "Custom", "sparkles", "nebula-violet"),
];

// Wednesday 2026-12-16 at the given local time (the tests run in Europe/Berlin).
export function at(hhmm: string, date = "2026-12-16"): Date {
  const [y, mo, d] = date.split("-").map(Number);
  const [h, m] = hhmm.split(":").map(Number);
  return new Date(y, mo - 1, d, h, m, 0, 0);
}

// Tables write their rows `as const`; the form gets its own copy of each list.
type FormFields = { [K in keyof EditorForm]?: EditorForm[K] extends (infer T)[] ? readonly T[] : EditorForm[K] };

export function form(fields: FormFields): EditorForm {
  const own = Object.fromEntries(
    Object.entries(fields).map(([key, value]) => [key, Array.isArray(value) ? [...value] : value]),
  ) as Partial<EditorForm>;
  return {
    id: null,
    title: "Stretch",
    description: "",
    categoryId: 2,
    recurrenceType: "daily",
    scheduledDate: null,
    scheduledTimes: ["10:00"],
    recurrenceDays: [0, 1, 2, 3, 4],
    intervalMinutes: 60,
    windowStart: null,
    windowEnd: null,
    gradientId: "mint",
    enabled: true,
    snoozeDuration: null,
    icon: null,
    ringInQuiet: false,
    ...own,
  };
}
