import { useEffect, useState } from "preact/hooks";
import { agendaRange } from "../../../shared/api";
import type { AgendaItem, Reminder } from "../../../shared/records";
import { isoDate } from "../../editor/clock";
import { useStore, useStoreState } from "../../store";
import { Calendar } from "./Calendar";
import { arrowMove, GRID_DAYS, gridDays, gridStart, sortDayItems } from "./calendar";
import { DayPanel } from "./DayPanel";
import type { TypeFilter } from "../../app-routes";
import { isPastOnce, matchesFilter } from "./partition";
import type { ReminderLook } from "./Tile";
import type { ReminderActions } from "./use-actions";

interface Props {
  filter: TypeFilter;
  search: string;
  now: Date;
  look: ReminderLook;
  actions: ReminderActions;
}

export function CalendarView(p: Props) {
  const store = useStore();
  const { reminders, agenda } = useStoreState();
  const today = isoDate(p.now);
  const [shown, setShown] = useState({ year: p.now.getFullYear(), month: p.now.getMonth() });
  const [selected, setSelected] = useState(today);
  const [keyed, setKeyed] = useState(false);
  // The reply with the grid it answers: after a month change the last month's days are
  // not the new month's, and the day panel waits ("Loading…") rather than call it empty.
  const [reply, setReply] = useState<{ start: string; days: Map<string, AgendaItem[]> } | null>(null);
  const start = gridStart(shown.year, shown.month);
  const days = reply && reply.start === start ? reply.days : null;

  // The month's days again whenever the month, the reminders or today's agenda change;
  // a failure leaves the calendar empty.
  useEffect(() => {
    let live = true;
    agendaRange(start, GRID_DAYS).then(
      (list) => live && setReply({ start, days: new Map(list.map((d) => [d.date, d.items])) }),
      () => live && setReply({ start, days: new Map() }),
    );
    return () => {
      live = false;
    };
  }, [start, reminders, agenda]);

  const byId = new Map(reminders.map((r) => [r.id, r]));
  // Items of reminders the filter hides are left out; a deleted reminder's item is kept
  // under "all" and matched by its title alone.
  const visible = (item: AgendaItem) => {
    const r = byId.get(item.reminderId);
    const probe = r ?? { title: item.title, description: "", categoryId: item.categoryId };
    return matchesFilter(probe as Reminder, p.filter, p.search);
  };
  const filteredDays = new Map<string, AgendaItem[]>();
  for (const [date, items] of days ?? []) filteredDays.set(date, sortDayItems(items.filter(visible)));

  const showMonthOf = (iso: string) => {
    const [y, m] = iso.split("-").map(Number);
    setShown({ year: y, month: m - 1 });
  };
  const select = (iso: string, viaKey: boolean) => {
    setSelected(iso);
    setKeyed(viaKey);
    showMonthOf(iso);
  };

  const colourOfItem = (item: AgendaItem) => {
    const r = byId.get(item.reminderId);
    return r ? p.look.colourOf(r) : store.colorOf(item);
  };
  const iconOfItem = (item: AgendaItem) => {
    const r = byId.get(item.reminderId);
    return r ? p.look.iconOf(r) : (item.icon ?? store.categoryById(item.categoryId)?.icon ?? null);
  };

  return (
    <div class="cal">
      <Calendar
        year={shown.year}
        month={shown.month}
        today={today}
        selected={selected}
        days={filteredDays}
        isOnce={(id) => byId.get(id)?.recurrenceType === "once"}
        colourOf={(id) => {
          const r = byId.get(id);
          return r ? p.look.colourOf(r) : "lilac";
        }}
        onMonth={(delta) => {
          const d = new Date(shown.year, shown.month + delta, 1, 12);
          setShown({ year: d.getFullYear(), month: d.getMonth() });
          setKeyed(false);
          // The day panel only knows the days on the grid: a selection that leaves it
          // moves to the new month's first day, or to today in the current month.
          const grid = gridDays(d.getFullYear(), d.getMonth());
          if (!grid.includes(selected)) setSelected(grid.includes(today) ? today : isoDate(d));
        }}
        onToday={() => select(today, false)}
        onSelect={(iso) => {
          setSelected(iso);
          setKeyed(false);
        }}
        onKey={(e) => {
          const to = arrowMove(selected, e.key);
          if (!to) return;
          e.preventDefault();
          select(to, true);
        }}
        focusSelected={keyed}
      />
      <DayPanel
        date={selected}
        today={today}
        items={days ? (filteredDays.get(selected) ?? []) : null}
        filtered={p.filter !== "all" || p.search.trim() !== ""}
        reminderOf={(id) => byId.get(id)}
        colourOf={colourOfItem}
        iconOf={iconOfItem}
        summaryOf={p.look.summaryOf}
        onOpen={(r, reuse) => p.actions.edit(r, reuse)}
        onMenu={(r) => void p.actions.menu(r, isPastOnce(r))}
      />
    </div>
  );
}
