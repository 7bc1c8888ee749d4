import { ChevronLeft, ChevronRight } from "lucide-preact";
import { useLayoutEffect, useRef, useState } from "preact/hooks";
import { dateFormat, parseLocalDate, weekdayInitials, weekdayNames } from "../../shared/format";
import { isCurrentMonth, monthDays, monthOf, moveDay, shiftMonth } from "./month";

const monthTitle = (year: number, month: number) =>
  dateFormat({ month: "long", year: "numeric" }).format(new Date(year, month - 1, 1, 12));
const dayLabel = (iso: string) =>
  dateFormat({ weekday: "long", day: "numeric", month: "long" }).format(parseLocalDate(iso)!);

// Picks a day from today on. Arrow keys move by a day or a week; Enter or a press chooses.
export function MonthGrid(props: { value: string | null; today: string; onPick: (iso: string) => void; onClose: () => void }) {
  const start = props.value && props.value >= props.today ? props.value : props.today;
  const [view, setView] = useState(() => monthOf(start));
  const [focus, setFocusState] = useState(start);
  // Keys can come faster than the grid redraws; each one moves on from the last.
  const current = useRef(start);
  const setFocus = (iso: string) => {
    current.current = iso;
    setFocusState(iso);
  };
  const grid = useRef<HTMLDivElement>(null);

  useLayoutEffect(() => {
    grid.current?.querySelector<HTMLElement>(`[data-day="${focus}"]`)?.focus();
  }, [focus, view]);

  const onKeyDown = (e: KeyboardEvent) => {
    if (e.key === "Escape") {
      e.preventDefault();
      e.stopPropagation();
      props.onClose();
      return;
    }
    if (!["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown"].includes(e.key)) return;
    e.preventDefault();
    const next = moveDay(current.current, e.key, props.today);
    setFocus(next);
    setView(monthOf(next));
  };

  const atCurrent = isCurrentMonth(view, props.today);
  return (
    <div class="ed-month" role="group" aria-label="Pick a Day" onKeyDown={onKeyDown}>
      <div class="ed-month-head">
        <button type="button" class="ed-month-nav" aria-label="Previous month" disabled={atCurrent} onClick={() => setView(shiftMonth(view, -1))}>
          <ChevronLeft size={18} aria-hidden="true" />
        </button>
        <span class="ed-month-title">{monthTitle(view.year, view.month)}</span>
        <button type="button" class="ed-month-nav" aria-label="Next month" onClick={() => setView(shiftMonth(view, 1))}>
          <ChevronRight size={18} aria-hidden="true" />
        </button>
      </div>
      <div class="ed-month-grid" ref={grid}>
        {weekdayInitials.map((w, i) => (
          <abbr key={i} class="ed-month-wd" title={weekdayNames[i]}>
            {w}
          </abbr>
        ))}
        {monthDays(view).map((iso) => {
          const outside = monthOf(iso).month !== view.month;
          return (
            <button
              type="button"
              key={iso}
              data-day={iso}
              class={`ed-day${outside ? " outside" : ""}${iso === props.today ? " today" : ""}`}
              aria-pressed={iso === props.value}
              aria-label={dayLabel(iso)}
              disabled={iso < props.today}
              tabIndex={iso === focus ? 0 : -1}
              onClick={() => props.onPick(iso)}
            >
              {Number(iso.slice(8))}
            </button>
          );
        })}
      </div>
    </div>
  );
}
