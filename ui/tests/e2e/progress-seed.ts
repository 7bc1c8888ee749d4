// A lived-in week on the driver: four reminders answered day after day from Friday to
// Thursday morning, some skipped or missed, two focus sessions, and a reminder deleted
// after it was done. Runs before the page loads; ends at the harness's start time.
import { type Session, startTime } from "./support/harness";

const day = 86_400;
// Friday 11 December 2026, 00:00 in Berlin.
export const weekStart = startTime - 9 * 3600 - 6 * day;

const plan: { title: string; icon: string; categoryId: number; times: string[] }[] = [
  { title: "Drink a glass of water", icon: "droplet", categoryId: 2, times: ["08:10", "11:30", "14:30", "17:40"] },
  { title: "Stretch your back", icon: "person-standing", categoryId: 1, times: ["10:00", "15:30"] },
  { title: "Rest your eyes", icon: "eye", categoryId: 3, times: ["12:45", "19:30"] },
  { title: "Take your vitamins", icon: "pill", categoryId: 4, times: ["07:30"] },
];


const at = (d: number, hhmm: string) => weekStart + d * day + Number(hhmm.slice(0, 2)) * 3600 + Number(hhmm.slice(3)) * 60;

export async function seedWeek(s: Session): Promise<void> {
  const settings = await s.command("get_settings");
  await s.command("update_settings", { settings: { ...settings, workingEnabled: false } });
  const ids: number[] = [];
  for (const p of plan) {
    const r = await s.command("save_reminder", {
      input: { title: p.title, icon: p.icon, categoryId: p.categoryId, recurrenceType: "daily", scheduledTimes: p.times },
    });
    ids.push(r.id);
  }
  await s.command("notify_mounted");

  const slots = plan
    .flatMap((p) => p.times)
    .sort()
    .filter((t, i, all) => all.indexOf(t) === i);
  let n = 0;
  for (let d = 0; d < 7; d++) {
    for (const t of slots) {
      const when = at(d, t) + 30;
      if (when > startTime) break;
      n++;
      // Now and then the computer sleeps through a slot: it is recorded as missed later.
      if (n % 11 === 5) continue;
      await s.clock(when);
      await s.pass();
      const { items } = await s.command("notify_current");
      for (const item of items) {
        const action = item.kind !== "reminder" ? "dismiss" : n % 7 === 3 ? "dismiss" : "done";
        await s.command("notify_action", { key: item.key, action, minutes: undefined });
      }
    }
    if (d === 2 || d === 4) {
      await s.clock(at(d, "13:05"));
      await s.command("focus_start", { phase: "focus" });
      await s.clock(at(d, "13:30") + 1);
      await s.pass();
      const { items } = await s.command("notify_current");
      for (const item of items) await s.command("notify_action", { key: item.key, action: "dismiss" });
    }
  }
  await s.clock(startTime);
  await s.pass();
  // Its history stays, but it is no favourite any more.
  await s.command("delete_reminder", { id: ids[3] });
}
