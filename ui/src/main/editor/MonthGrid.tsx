import { ChevronLeft, ChevronRight } from "lucide-preact";
import { useEffect, useRef, useState } from "preact/hooks";
import { parseLocalDate, weekdayInitials, weekdayNames } from "../../shared/format";
import { isCurrentMonth, monthDays, monthOf, moveDay, shiftMonth } from "./month";

const monthTitle = (year: number, month: number) =>
  new Intl.DateTimeFormat(navigator.language || undefined, { month: "long", year: "numeric" }).format(new Date(year, month - 1, 1, 12));
const dayLabel = (iso: string) =>
  new Intl.DateTimeFormat(navigator.language || undefined, { weekday: "long", day: "numeric", month: "long" }).format(parseLocalDate(iso)!);

// Picks a day from today on. Arrow keys move by a day or a week; Enter or a press chooses.
export function MonthGrid(props: { value: string | null; today: string; onPick: (iso: string) => void; onClose: () => void }) {
  const start = props.value && props.value >= props.today ? props.value : props.today;
  const [view, setView] = useState(() => monthOf(start));
  const [focus, setFocus] = useState(start);
  const grid = useRef<HTMLDivElement>(null);

  useEffect(() => {
    grid.current?.querySelector<HTMLElement>(`[data-day="${focus}"]`)?.focus();
  }, [focus, view]);

  useEffect(() => {
    const outside = (e: PointerEvent) => {
      const host = grid.current?.parentElement;
      if (host && !host.contains(e.target as Node)) props.onClose();
    };
    document.addEventListener("pointerdown", outside, true);
    return () => document.removeEventListener("pointerdown", outside, true);
  }, []);

  const onKeyDown = (e: KeyboardEvent) => {
    if (e.key === "Escape") {
      e.preventDefault();
      e.stopPropagation();
      props.onClose();
      return;
    }
    if (!["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown"].includes(e.key)) return;
    e.preventDefault();
    const next = moveDay(focus, e.key, props.today);
    setFocus(next);
    const m = monthOf(next);
    if (m.year !== view.year || m.month !== view.month) setView(m);
  };

  const atCurrent = isCurrentMonth(view, props.today);
  return (
    <div class="ed-month" role="dialog" aria-label="Pick a Day" onKeyDown={onKeyDown}>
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
