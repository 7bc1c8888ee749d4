import { ChevronLeft, ChevronRight } from "lucide-preact";
import { useEffect, useRef } from "preact/hooks";
import { localWeekdayNames, parseLocalDate } from "../../../shared/format";
import { colorStyle } from "../../../shared/palette";
import { isoDate } from "../../editor/clock";
import { countWord, dayDots, gridDays } from "./calendar";
import type { AgendaItem } from "../../../shared/records";
import { monthYear, weekdayDayMonth } from "./dates";

interface Props {
  // The shown month: its year and 0-based month.
  year: number;
  month: number;
  today: string;
  selected: string;
  days: Map<string, AgendaItem[]>;
  isOnce: (reminderId: number) => boolean;
  colourOf: (reminderId: number) => string;
  onMonth: (delta: number) => void;
  onToday: () => void;
  onSelect: (iso: string) => void;
  onKey: (e: KeyboardEvent) => void;
  // Set after an arrow-key move so the new day takes focus once drawn.
  focusSelected: boolean;
}

export function Calendar(p: Props) {
  const grid = useRef<HTMLDivElement>(null);
  const title = monthYear(new Date(p.year, p.month, 1, 12));
  const cells = gridDays(p.year, p.month);
  const atToday = p.selected === p.today && p.today.startsWith(isoDate(new Date(p.year, p.month, 1, 12)).slice(0, 7));

  useEffect(() => {
    if (p.focusSelected) grid.current?.querySelector<HTMLElement>(`[data-day="${p.selected}"]`)?.focus();
  }, [p.selected, p.year, p.month, p.focusSelected]);

  return (
    <section class="cal-month" aria-label="Calendar">
      <div class="cal-head">
        <h2>{title}</h2>
        <button type="button" class="w-button ghost" disabled={atToday} onClick={p.onToday}>
          Today
        </button>
        <button type="button" class="icon-btn" aria-label="Previous month" onClick={() => p.onMonth(-1)}>
          <ChevronLeft size={18} aria-hidden="true" />
        </button>
        <button type="button" class="icon-btn" aria-label="Next month" onClick={() => p.onMonth(1)}>
          <ChevronRight size={18} aria-hidden="true" />
        </button>
      </div>
      <div class="cal-week" aria-hidden="true">
        {localWeekdayNames().map((d, i) => (
          <span key={i}>{d}</span>
        ))}
      </div>
      <div ref={grid} class="cal-grid" role="group" aria-label={`${title}. Use the arrow keys to move between days.`} onKeyDown={p.onKey}>
        {cells.map((iso) => {
          const date = parseLocalDate(iso) as Date;
          const items = p.days.get(iso) ?? [];
          const dots = dayDots(items, p.isOnce);
          const outside = date.getMonth() !== p.month;
          const past = iso < p.today;
          const label = `${weekdayDayMonth(date)} ${date.getFullYear()}, ${items.length ? countWord(items.length) : "nothing planned"}`;
          return (
            <button
              key={iso}
              type="button"
              data-day={iso}
              class={`cal-day${outside || past ? " faint" : ""}`}
              aria-current={iso === p.today ? "date" : undefined}
              aria-pressed={iso === p.selected}
              aria-label={label}
              tabIndex={iso === p.selected ? 0 : -1}
              onClick={() => p.onSelect(iso)}
            >
              <span class="num">{date.getDate()}</span>
              <span class="dots" aria-hidden="true">
                {dots.ids.map((id) => (
                  <i key={id} style={colorStyle(p.colourOf(id))} />
                ))}
                {dots.more > 0 && `+${dots.more}`}
              </span>
            </button>
          );
        })}
      </div>
    </section>
  );
}
