import { Moon } from "lucide-preact";
import { duration, parseLocalDate, timeOf } from "../../../shared/format";
import { Icon } from "../../../shared/Icons";
import { colorStyle } from "../../../shared/palette";
import { Picture } from "../../../shared/Picture";
import type { PictureName } from "../../../shared/pictures";
import type { AgendaItem, Reminder } from "../../../shared/records";
import { addDays } from "../../editor/clock";
import { countWord, doneOnDay, isItemFinished, nextItemIndex, pillWord } from "./calendar";
import { dayMonth, weekdayDayMonth, weekdayLong } from "./dates";
import { isPastOnce } from "./partition";

interface Props {
  date: string;
  today: string;
  items: AgendaItem[] | null;
  filtered: boolean;
  reminderOf: (id: number) => Reminder | undefined;
  colourOf: (item: AgendaItem) => string;
  iconOf: (item: AgendaItem) => string | null;
  summaryOf: (r: Reminder) => string;
  onOpen: (r: Reminder, reuse: boolean) => void;
  onMenu: (r: Reminder, e: MouseEvent) => void;
}

export function DayPanel(p: Props) {
  const day = parseLocalDate(p.date) as Date;
  const heading = p.date === p.today ? "Today" : p.date === addDays(p.today, 1) ? "Tomorrow" : weekdayLong(day);
  const past = p.date < p.today;
  const items = p.items ?? [];
  let line = dayMonth(day, day.getFullYear() !== (parseLocalDate(p.today) as Date).getFullYear());
  if (items.length) {
    line += ` · ${countWord(items.length)}`;
    if (p.date <= p.today) line += ` · ${doneOnDay(items)} done`;
  }
  const next = past ? -1 : nextItemIndex(items);

  return (
    <section class="day-panel" aria-label={`Reminders on ${weekdayDayMonth(day)}`}>
      <div>
        <h2>{heading}</h2>
        <p class="sub">{line}</p>
      </div>
      {p.items == null ? (
        <p class="sub">Loading…</p>
      ) : items.length === 0 ? (
        <DayEmpty filtered={p.filtered} past={past} />
      ) : (
        <div class="day-items">
          {items.map((item, i) => (
            <DayItem key={`${item.reminderId}-${item.at}`} {...p} item={item} past={past} isNext={i === next} />
          ))}
        </div>
      )}
    </section>
  );
}

function DayEmpty({ filtered, past }: { filtered: boolean; past: boolean }) {
  const [picture, title, text]: [PictureName, string, string] = filtered
    ? ["search-empty", "Nothing matches here", "No reminders on this day match your search or type."]
    : past
      ? ["nothing-scheduled", "A quiet day", "Nothing was planned for this day."]
      : ["nothing-planned", "Nothing planned", "A free day. Enjoy the space."];
  return (
    <div class="empty-state">
      <Picture name={picture} kind="illustration" />
      <h3>{title}</h3>
      <p>{text}</p>
    </div>
  );
}

function DayItem(p: Props & { item: AgendaItem; past: boolean; isNext: boolean }) {
  const { item } = p;
  const r = p.reminderOf(item.reminderId);
  const finished = isItemFinished(item, p.past);
  const pill = p.isNext ? "Next" : pillWord(item);
  const interval = item.kind === "interval";
  let detail;
  if (interval) {
    detail = `${item.doneCount} of ${item.totalCount} done${item.nextAt != null ? ` · next ${timeOf(item.nextAt)}` : ""}`;
  } else if (!r) {
    detail = "Deleted";
  } else {
    detail = (
      <>
        {r.ringInQuiet && <Moon size={12} aria-label="Rings during quiet hours" role="img" />}
        {p.summaryOf(r)}
      </>
    );
  }
  return (
    <button
      type="button"
      class={`day-item${finished ? " finished" : ""}`}
      style={colorStyle(p.colourOf(item))}
      disabled={!r}
      title={r ? undefined : "This reminder was deleted"}
      onClick={() => r && p.onOpen(r, isPastOnce(r))}
      onContextMenu={(e) => {
        e.preventDefault();
        if (r) p.onMenu(r, e);
      }}
    >
      <span class="when">
        {interval ? (
          <>
            <small>Every</small>
            {duration(item.intervalMinutes ?? 60)}
          </>
        ) : (
          timeOf(item.at)
        )}
      </span>
      <Icon name={p.iconOf(item)} picture size={32} />
      <span class="text">
        <strong>{item.title}</strong>
        <span>{detail}</span>
      </span>
      {pill && <span class={`pill${p.isNext ? " next" : ""}`}>{pill}</span>}
    </button>
  );
}
