import { ChevronLeft, ChevronRight, Plus, Repeat, Check, X } from "lucide-preact";
import { useEffect, useLayoutEffect, useRef, useState } from "preact/hooks";
import type { AgendaItem, Reminder } from "../../../shared/records";
import { colorStyle } from "../../../shared/palette";
import { timeOf } from "../../../shared/format";
import { Icon } from "../../../shared/Icons";
import { statusHint } from "./status";
import {
  COLUMN_WIDTH,
  StripDrag,
  columnFoot,
  columnLook,
  columnTime,
  edges,
  initialScroll,
  nextColumn,
  splitClock,
} from "./strip";

interface Props {
  agenda: AgendaItem[];
  next: Reminder | null;
  colourOf: (item: AgendaItem) => string;
  iconOf: (item: AgendaItem) => string | null;
  onOpen: (item: AgendaItem) => void;
  onAdd: () => void;
}

export function DayStrip({ agenda, next, colourOf, iconOf, onOpen, onAdd }: Props) {
  const strip = useRef<HTMLDivElement>(null);
  const drag = useRef(new StripDrag());
  const [dragging, setDragging] = useState(false);
  const [side, setSide] = useState({ earlier: false, later: false });
  const nextIndex = nextColumn(agenda, next);

  const measure = () => {
    const el = strip.current;
    if (el) setSide(edges(el.scrollLeft, el.clientWidth, el.scrollWidth));
  };

  // Scrolls to the column before the current position when the strip first draws and
  // whenever the number of items changes, not on every refresh.
  useLayoutEffect(() => {
    const el = strip.current;
    if (!el) return;
    const cols = el.querySelectorAll<HTMLElement>(".col");
    el.scrollLeft = initialScroll(agenda, (i) => (cols[i]?.offsetLeft ?? 0) - el.offsetLeft);
    measure();
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [agenda.length]);

  useEffect(() => {
    const el = strip.current;
    if (!el || typeof ResizeObserver === "undefined") return;
    const ro = new ResizeObserver(measure);
    ro.observe(el);
    return () => ro.disconnect();
  }, []);

  const scrollBy = (dir: number) => strip.current?.scrollBy({ left: dir * 3 * COLUMN_WIDTH, behavior: "smooth" });

  const onPointerDown = (e: PointerEvent) => {
    if (e.button !== 0 || e.pointerType !== "mouse" || !strip.current) return;
    drag.current.press(e.clientX, strip.current.scrollLeft);
  };
  const onPointerMove = (e: PointerEvent) => {
    const left = drag.current.move(e.clientX);
    if (left == null || !strip.current) return;
    if (!dragging) setDragging(true);
    // Once it is a drag, the strip keeps the pointer when it leaves the strip. Not before:
    // a short press must still land as a click on its column.
    if (!strip.current.hasPointerCapture(e.pointerId)) strip.current.setPointerCapture(e.pointerId);
    strip.current.scrollLeft = left;
  };
  const onPointerUp = () => {
    drag.current.release();
    setDragging(false);
  };
  // Capture phase: the click that ends a drag never reaches a column.
  const onClickCapture = (e: MouseEvent) => {
    if (drag.current.takeClick()) {
      e.preventDefault();
      e.stopPropagation();
    }
  };

  useEffect(() => {
    window.addEventListener("pointerup", onPointerUp);
    return () => window.removeEventListener("pointerup", onPointerUp);
  }, []);

  return (
    <div class="strip-wrap">
      {side.earlier && <div class="strip-fade left" />}
      {side.later && <div class="strip-fade right" />}
      {side.earlier && (
        <button type="button" class="strip-arrow left" aria-label="Show earlier reminders" onClick={() => scrollBy(-1)}>
          <ChevronLeft size={18} aria-hidden="true" />
        </button>
      )}
      {side.later && (
        <button type="button" class="strip-arrow right" aria-label="Show later reminders" onClick={() => scrollBy(1)}>
          <ChevronRight size={18} aria-hidden="true" />
        </button>
      )}
      <div
        ref={strip}
        class={`strip${dragging ? " dragging" : ""}`}
        onScroll={measure}
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onClickCapture={onClickCapture}
      >
        {agenda.map((item, i) => (
          <Column
            key={`${item.reminderId}-${item.at}-${i}`}
            item={item}
            isNext={i === nextIndex}
            colour={colourOf(item)}
            icon={iconOf(item)}
            onOpen={() => onOpen(item)}
          />
        ))}
        <button type="button" class="col add" aria-label="Add reminder" onClick={onAdd}>
          <span class="col-bubble">
            <Plus size={22} aria-hidden="true" />
          </span>
          <span class="col-title">Add</span>
        </button>
      </div>
    </div>
  );
}

function Column(props: { item: AgendaItem; isNext: boolean; colour: string; icon: string | null; onOpen: () => void }) {
  const { item, isNext } = props;
  const look = columnLook(item.status);
  const at = columnTime(item);
  const [clock, period] = at == null ? ["–", ""] : splitClock(timeOf(at));
  const foot = columnFoot(item, isNext);
  return (
    <button
      type="button"
      class={`col ${look}${isNext ? " next" : ""}`}
      style={colorStyle(props.colour)}
      title={statusHint(item.status) ?? undefined}
      onClick={props.onOpen}
    >
      <span class="col-time">
        {clock}
        {period && <small>{period}</small>}
      </span>
      <span class="col-bubble">
        {look === "done" ? (
          <Check size={22} strokeWidth={2.6} aria-hidden="true" />
        ) : look === "skipped" ? (
          <X size={20} strokeWidth={2.4} aria-hidden="true" />
        ) : (
          <Icon name={props.icon} picture size={30} />
        )}
      </span>
      <span class="col-title">{item.title}</span>
      <span class="col-foot">
        {foot.kind === "next" && "Next"}
        {foot.kind === "text" && foot.text}
        {foot.kind === "repeat" && (
          <>
            <Repeat size={12} aria-hidden="true" />
            <span aria-hidden="true">{foot.count}</span>
            <span class="sr-only">{`${foot.count} done, repeats every ${foot.minutes ?? 60} minutes`}</span>
          </>
        )}
      </span>
    </button>
  );
}
