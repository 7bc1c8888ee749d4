import { Plus } from "lucide-preact";
import { shortDate } from "../../../shared/format";
import type { Reminder } from "../../../shared/records";
import { dayShortMonth, weekdayLong } from "./dates";
import { type DayGroup, groupByDay } from "./groups";
import { type ReminderLook, ReminderTile } from "./Tile";
import type { ReminderActions } from "./use-actions";

function titles(g: DayGroup<Reminder>, now: Date): [string, string] {
  const day = new Date(now.getFullYear(), now.getMonth(), now.getDate() + g.days, 12);
  switch (g.key) {
    case "today":
      return ["Today", shortDate(day)];
    case "tomorrow":
      return ["Tomorrow", shortDate(day)];
    case "soon":
      return [weekdayLong(day), dayShortMonth(day)];
    case "later":
      return ["Later", "More than a week away"];
    default:
      return ["Not scheduled right now", "Outside their hours or days"];
  }
}

interface Props {
  on: Reminder[];
  now: Date;
  look: ReminderLook;
  actions: ReminderActions;
  onNew: () => void;
}

export function ListView(p: Props) {
  const groups = groupByDay(p.on, p.now);
  const newTile = (
    <button type="button" class="tile new" onClick={p.onNew}>
      <span class="plus">
        <Plus size={22} aria-hidden="true" />
      </span>
      New reminder
      <kbd>Ctrl+N</kbd>
    </button>
  );
  if (groups.length === 0) return <div class="tiles">{newTile}</div>;
  return (
    <>
      {groups.map((g, i) => {
        const [title, sub] = titles(g, p.now);
        const id = `group-${g.key}-${g.days}`;
        return (
          <section key={id} class="rem-section" aria-labelledby={id}>
            <div class="section-head">
              <h2 id={id}>{title}</h2>
              <span class="sub">{sub}</span>
              <span class="count">{g.items.length}</span>
            </div>
            <div class="tiles">
              {i === 0 && newTile}
              {g.items.map((r) => (
                <ReminderTile key={r.id} r={r} look={p.look} actions={p.actions} nowSec={p.now.getTime() / 1000} />
              ))}
            </div>
          </section>
        );
      })}
    </>
  );
}
