// Reminders and moments shared by the Today and Reminders page tests. Times are local
// to the harness's zone (Europe/Berlin); the harness starts on Thursday 17 December 2026.
import { expect } from "vitest";
import type { ReminderInput } from "../../src/shared/records";
import type { Session } from "./support/harness";

// Unix seconds of a local Berlin reading in December 2026 (UTC+1, no clock change).
export const dec = (day: number, hh: number, mm = 0) => Date.UTC(2026, 11, day, hh - 1, mm) / 1000;

type Input = ReminderInput;
type Extra = Partial<ReminderInput>;

export const daily = (title: string, times: string[], extra: Extra = {}): Input => ({
  title,
  recurrenceType: "daily",
  scheduledTimes: times,
  ...extra,
});

export const once = (title: string, date: string, time: string, extra: Extra = {}): Input => ({
  title,
  recurrenceType: "once",
  scheduledDate: date,
  scheduledTimes: [time],
  ...extra,
});

export const every = (title: string, minutes: number, extra: Extra = {}): Input => ({
  title,
  recurrenceType: "interval",
  intervalMinutes: minutes,
  ...extra,
});

export async function save(s: Session, input: Input): Promise<{ id: number }> {
  return s.command("save_reminder", { input });
}

// Screenshots of one state in the dark theme and then the light one.
export async function shots(s: Session, state: string) {
  await s.shot(state);
  await s.theme("light");
  await s.shot(state);
  await s.theme("dark");
}

// Moves the driver and the browser to the same moment, before or after the page loads.
export async function at(s: Session, seconds: number) {
  await s.clock(seconds);
  await s.context.clock.setSystemTime(seconds * 1000);
}

export async function settings(s: Session, patch: Record<string, unknown>) {
  const current = await s.command("get_settings");
  await s.command("update_settings", { settings: { ...current, ...patch } });
}

// Lets the pop-up take cards, as its page does when it loads.
export const popUpReady = (s: Session) => s.command("notify_mounted");

// The page's 30-second clock and the store's refresh catch up with the driver.
export async function tick(s: Session, ms = 30_000) {
  await s.page.clock.runFor(ms);
}

export async function answerCard(s: Session, title: string, action: string) {
  const state = await s.command("notify_peek");
  const card = state.items.find((c) => c.title === title);
  expect(card, `a card for ${title}`).toBeTruthy();
  await s.command("notify_action", { key: card!.key, action });
}

// A working day with something of everything: done, skipped, on screen, next and later.
// The session starts the evening before (`busyDay.now`), when the reminders are made.
export async function busyDay(s: Session) {
  await save(s, daily("Morning pages", ["08:00"], { description: "Three pages, no editing." }));
  await save(s, daily("Stand-up notes", ["09:30"]));
  await save(s, every("Drink water", 60, { description: "A few sips now keeps the afternoon slump away.", icon: "droplet", gradientId: "sky" }));
  await save(s, daily("Take a lunch break", ["13:00"], { icon: "utensils", gradientId: "peach" }));
  await save(s, daily("Stretch your body", ["11:30", "16:00"], { icon: "person-standing", gradientId: "mint" }));
  await save(s, once("Pay the rent", "2026-12-17", "18:30", { icon: "receipt", gradientId: "butter" }));
  await popUpReady(s);
  await at(s, dec(17, 8, 0));
  await s.pass();
  await answerCard(s, "Morning pages", "done");
  await at(s, dec(17, 9, 30));
  await s.pass();
  await answerCard(s, "Stand-up notes", "dismiss");
  await at(s, dec(17, 10, 0));
  await s.pass();
  await answerCard(s, "Drink water", "done");
  await at(s, dec(17, 11, 0));
  await s.pass();
  await answerCard(s, "Drink water", "done");
  await at(s, dec(17, 11, 20));
}

busyDay.now = dec(16, 20);
