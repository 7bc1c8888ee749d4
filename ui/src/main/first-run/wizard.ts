// The setup wizard's logic: its sections, its switches, the hours check and the words
// it ends with.
import { timeOf } from "../../shared/format";
import type { Category, Reminder } from "../../shared/records";

interface WizardSection {
  heading: string;
  categoryId: number | null;
  reminders: Reminder[];
}

// One section per type that has reminders, in the types' order, then "Other" for the
// reminders whose type is gone or was never set.
export function wizardSections(reminders: readonly Reminder[], categories: readonly Category[]): WizardSection[] {
  const known = new Set(categories.map((c) => c.id));
  const sections: WizardSection[] = [];
  for (const c of categories) {
    const own = reminders.filter((r) => r.categoryId === c.id);
    if (own.length > 0) sections.push({ heading: c.name, categoryId: c.id, reminders: own });
  }
  const other = reminders.filter((r) => r.categoryId === null || !known.has(r.categoryId));
  if (other.length > 0) sections.push({ heading: "Other", categoryId: null, reminders: other });
  return sections;
}

type Switches = ReadonlyMap<number, boolean>;

// The switches keep what the person chose; a reminder seen for the first time starts
// from its own state.
export function withNewReminders(switches: Switches, reminders: readonly Reminder[]): Map<number, boolean> {
  const next = new Map(switches);
  for (const r of reminders) if (!next.has(r.id)) next.set(r.id, r.enabled);
  return next;
}

export function countOn(switches: Switches, reminders: readonly Reminder[]): number {
  return reminders.filter((r) => switches.get(r.id) ?? r.enabled).length;
}

// The reminders whose switch now differs from their state, in list order.
export function changedSwitches(switches: Switches, reminders: readonly Reminder[]): { id: number; enabled: boolean }[] {
  return reminders
    .filter((r) => switches.has(r.id) && switches.get(r.id) !== r.enabled)
    .map((r) => ({ id: r.id, enabled: switches.get(r.id)! }));
}

// "HH:MM" texts compare as times of day.
export function hoursValid(start: string, end: string): boolean {
  return start < end;
}

export const HOURS_ERROR = "End time must be after the start time.";

// What the Finish toast says, from the list read after the changes.
export function finishToast(reminders: readonly Reminder[]): string {
  const on = reminders.filter((r) => r.enabled);
  if (on.length === 0) return "No reminders on. Choose some any time from Reminders.";
  const head = `${on.length} ${on.length === 1 ? "reminder" : "reminders"} on.`;
  let next: Reminder | null = null;
  for (const r of on) {
    if (r.nextFireAt !== null && (next === null || r.nextFireAt < next.nextFireAt!)) next = r;
  }
  return next ? `${head} Next: ${next.title} at ${timeOf(next.nextFireAt!)}.` : head;
}
