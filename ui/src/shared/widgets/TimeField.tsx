// A time of day, written as the rest of the program writes times (7:13 AM, or 07:13),
// typed segment by segment: digits fill the hour and move on to the minutes, arrow keys
// step the segment under the caret, Left and Right move between segments. One text input,
// so a label names it and a pasted time is read whole.
import { useLayoutEffect, useMemo, useRef, useState } from "preact/hooks";
import { draftOf, display, parseTyped, type Segment, segmentsOf, setPeriod, step, type TimeDraft, timeLayout, typeDigit, valueOf } from "./time-field";

interface TimeFieldProps {
  // "HH:MM", or "" for no time.
  value: string;
  // Called with "HH:MM", or "" while the field holds no whole time.
  onChange: (value: string) => void;
  id?: string;
  // Names the field when no label element points at it.
  label?: string;
  invalid?: boolean;
  class?: string;
}

export function TimeField(p: TimeFieldProps) {
  const layout = useMemo(timeLayout, []);
  const order = segmentsOf(layout);
  const [draft, setDraft] = useState<TimeDraft>(() => draftOf(p.value));
  const [segment, setSegment] = useState<Segment>(order[0]);
  const input = useRef<HTMLInputElement>(null);
  // While the person types, the draft is theirs: a value coming back from a write they
  // started (the digits before the last one) must not undo what they typed since. A new
  // value from outside shows when they are not in the field, and on leaving it the field
  // shows what its owner kept (a parent that ignores an emptied field gets its time back).
  const editing = useRef(false);
  const given = useRef(p.value);
  if (p.value !== given.current) {
    given.current = p.value;
    if (!editing.current && p.value !== valueOf(draft)) setDraft(draftOf(p.value));
  }

  const shown = display(draft, layout);

  // The segment being edited stays selected, so the person sees what a key will change.
  useLayoutEffect(() => {
    const el = input.current;
    if (el && document.activeElement === el) el.setSelectionRange(...shown.ranges[segment]);
  });

  const commit = (next: TimeDraft) => {
    setDraft(next);
    const value = valueOf(next);
    if (value !== valueOf(draft)) p.onChange(value);
  };

  const move = (by: 1 | -1) => {
    const i = order.indexOf(segment) + by;
    if (i < 0 || i >= order.length) return false;
    setSegment(order[i]);
    return true;
  };

  const onKeyDown = (e: KeyboardEvent) => {
    if (e.ctrlKey || e.metaKey || e.altKey || e.key === "Tab" || e.key === "Enter" || e.key === "Escape") return;
    if (/^[0-9]$/.test(e.key)) {
      e.preventDefault();
      const typed = typeDigit(draft, segment, Number(e.key), layout.twelveHour);
      const at = order.indexOf(segment);
      if (typed.carry != null && at + 1 < order.length) {
        const carried = typeDigit(typed.draft, order[at + 1], typed.carry, layout.twelveHour);
        commit(carried.draft);
        setSegment(order[Math.min(at + (carried.done ? 2 : 1), order.length - 1)]);
      } else {
        commit(typed.draft);
        if (typed.done) move(1);
      }
    } else if (e.key === "ArrowUp" || e.key === "ArrowDown") {
      e.preventDefault();
      commit(step(draft, segment, e.key === "ArrowUp" ? 1 : -1));
    } else if (e.key === "ArrowLeft" || e.key === "ArrowRight") {
      e.preventDefault();
      move(e.key === "ArrowLeft" ? -1 : 1);
    } else if (e.key === "Home" || e.key === "End") {
      e.preventDefault();
      setSegment(order[e.key === "Home" ? 0 : order.length - 1]);
    } else if (e.key === "Backspace" || e.key === "Delete") {
      e.preventDefault();
      if (segment === "hour") commit({ ...draft, hour: null, pending: null });
      else if (segment === "minute") commit({ ...draft, minute: null, pending: null });
    } else if (segment === "period" && e.key.length === 1) {
      e.preventDefault();
      const key = e.key.toLowerCase();
      if (key === layout.am[0]?.toLowerCase() || key === "a") commit(setPeriod(draft, false));
      else if (key === layout.pm[0]?.toLowerCase() || key === "p") commit(setPeriod(draft, true));
    } else if (e.key.length === 1) {
      // A separator typed out of habit moves on; any other character is not part of a time.
      e.preventDefault();
      if (/[:.\sh]/.test(e.key) && draft.pending != null) {
        commit({ ...draft, pending: null });
        move(1);
      }
    }
  };

  // A whole time arriving at once, dropped or filled in by a tool: the field's new text,
  // or the inserted text alone when it replaced only the selected segment.
  const onInput = (e: Event) => {
    const el = e.currentTarget as HTMLInputElement;
    const value = parseTyped(el.value, layout) || parseTyped((e as InputEvent).data ?? "", layout);
    if (value) commit(draftOf(value));
    // The field always shows the draft, whatever came in.
    el.value = display(value ? draftOf(value) : draft, layout).text;
  };

  const onPaste = (e: ClipboardEvent) => {
    e.preventDefault();
    const value = parseTyped(e.clipboardData?.getData("text") ?? "", layout);
    if (value) commit(draftOf(value));
  };

  // A press puts the caret in a segment; that segment becomes the one being edited.
  const pick = () => {
    const el = input.current;
    if (!el) return;
    const at = el.selectionStart ?? 0;
    const hit = order.find((s) => at >= shown.ranges[s][0] && at <= shown.ranges[s][1]) ?? order[0];
    setDraft((d) => (d.pending == null ? d : { ...d, pending: null }));
    setSegment(hit);
    el.setSelectionRange(...shown.ranges[hit]);
  };

  return (
    <input
      ref={input}
      id={p.id}
      type="text"
      inputMode="numeric"
      autoComplete="off"
      spellcheck={false}
      class={`w-input w-time${p.class ? ` ${p.class}` : ""}`}
      aria-label={p.label}
      aria-invalid={p.invalid || undefined}
      value={shown.text}
      size={Math.max(5, shown.text.length)}
      onKeyDown={onKeyDown}
      onInput={onInput}
      onPaste={onPaste}
      onMouseUp={pick}
      onBlur={() => {
        editing.current = false;
        setDraft((d) => (p.value !== valueOf(d) ? draftOf(p.value) : d.pending == null ? d : { ...d, pending: null }));
      }}
      onFocus={(e) => {
        editing.current = true;
        // From the keyboard the field starts at its first segment; a press then picks
        // the segment under the pointer on mouseup.
        setSegment(order[0]);
        (e.currentTarget as HTMLInputElement).setSelectionRange(...shown.ranges[order[0]]);
      }}
    />
  );
}
