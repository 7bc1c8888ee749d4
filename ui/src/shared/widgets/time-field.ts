// The time field's logic, free of the DOM: how a time is written in the person's locale
// (12 or 24 hours, the order of its parts), what a typed digit or an arrow key does to it,
// and reading a pasted time back.
import { dateFormat } from "../format";

export type Segment = "hour" | "minute" | "period";

interface TimeLayout {
  // The parts in the locale's order, with the text between them.
  parts: ({ segment: Segment } | { literal: string })[];
  twelveHour: boolean;
  // Whether the hour is written with two digits ("07") or as it is ("7").
  padHour: boolean;
  am: string;
  pm: string;
}

const sample = (hour: number) => new Date(2000, 0, 3, hour, 5, 0, 0);
const timeOptions: Intl.DateTimeFormatOptions = { hour: "numeric", minute: "2-digit" };

// Read from the formatter every time of the pages uses, so the field writes its time as
// the rest of the program does.
export function timeLayout(): TimeLayout {
  const format = dateFormat(timeOptions);
  const morning = format.formatToParts(sample(1));
  const evening = format.formatToParts(sample(13));
  const period = (parts: Intl.DateTimeFormatPart[]) => parts.find((p) => p.type === "dayPeriod")?.value ?? "";
  // Some engines put a plain space in `format` where `formatToParts` has a narrow one;
  // the literals are taken from `format`, which writes every other time of the pages.
  const whole = format.format(sample(1));
  const sameShape = morning.reduce((n, p) => n + p.value.length, 0) === whole.length;
  const parts: TimeLayout["parts"] = [];
  let at = 0;
  for (const p of morning) {
    if (p.type === "hour") parts.push({ segment: "hour" });
    else if (p.type === "minute") parts.push({ segment: "minute" });
    else if (p.type === "dayPeriod") parts.push({ segment: "period" });
    else parts.push({ literal: sameShape ? whole.slice(at, at + p.value.length) : p.value });
    at += p.value.length;
  }
  const hour = morning.find((p) => p.type === "hour")?.value ?? "1";
  return {
    parts,
    twelveHour: parts.some((p) => "segment" in p && p.segment === "period"),
    padHour: hour.length === 2,
    am: period(morning) || "AM",
    pm: period(evening) || "PM",
  };
}

// A time being edited: the hour 0 to 23 and the minute, each possibly not typed yet, and
// the first digit of a segment that waits for its second.
export interface TimeDraft {
  hour: number | null;
  minute: number | null;
  // In 12-hour form, whether the (possibly untyped) hour is after noon.
  pm: boolean;
  pending: number | null;
}

export function draftOf(value: string): TimeDraft {
  const m = /^(\d{2}):(\d{2})$/.exec(value);
  if (!m) return { hour: null, minute: null, pm: false, pending: null };
  const hour = Number(m[1]);
  return { hour, minute: Number(m[2]), pm: hour >= 12, pending: null };
}

const pad = (n: number) => String(n).padStart(2, "0");

// "HH:MM", or "" while a part is missing.
export function valueOf(d: TimeDraft): string {
  return d.hour == null || d.minute == null ? "" : `${pad(d.hour)}:${pad(d.minute)}`;
}

const blank = "––";

// The text of the field and where each segment stands in it.
export function display(d: TimeDraft, layout: TimeLayout): { text: string; ranges: Record<Segment, [number, number]> } {
  const ranges = {} as Record<Segment, [number, number]>;
  let text = "";
  for (const part of layout.parts) {
    let piece: string;
    if ("literal" in part) piece = part.literal;
    else if (part.segment === "hour") {
      if (d.hour == null) piece = blank;
      else {
        const h = layout.twelveHour ? d.hour % 12 || 12 : d.hour;
        piece = layout.padHour ? pad(h) : String(h);
      }
    } else if (part.segment === "minute") piece = d.minute == null ? blank : pad(d.minute);
    else piece = d.pm ? layout.pm : layout.am;
    if ("segment" in part) ranges[part.segment] = [text.length, text.length + piece.length];
    text += piece;
  }
  return { text, ranges };
}

export function segmentsOf(layout: TimeLayout): Segment[] {
  return layout.parts.flatMap((p) => ("segment" in p ? [p.segment] : []));
}

const withHour12 = (d: TimeDraft, h12: number): number => (h12 % 12) + (d.pm ? 12 : 0);

// One digit typed into a segment. `done` says the segment is complete and the field
// moves on to the next one: "0713" is 07, then 13. A second digit that cannot follow the
// first ("13" in a 12-hour field) completes the segment with the first and is `carry`,
// the first digit of the next segment: "130" is 1:30.
export function typeDigit(
  d: TimeDraft,
  segment: Segment,
  digit: number,
  twelveHour: boolean,
): { draft: TimeDraft; done: boolean; carry?: number } {
  if (segment === "period") return { draft: d, done: false };
  if (d.pending == null) {
    if (segment === "minute") return { draft: { ...d, minute: digit, pending: digit > 5 ? null : digit }, done: digit > 5 };
    if (twelveHour) {
      if (digit === 0) return { draft: { ...d, pending: 0 }, done: false };
      return { draft: { ...d, hour: withHour12(d, digit), pending: digit > 1 ? null : digit }, done: digit > 1 };
    }
    return { draft: { ...d, hour: digit, pending: digit > 2 ? null : digit }, done: digit > 2 };
  }
  const both = d.pending * 10 + digit;
  if (segment === "minute") return { draft: { ...d, minute: both, pending: null }, done: true };
  const fits = twelveHour ? both >= 1 && both <= 12 : both <= 23;
  if (fits) return { draft: { ...d, hour: twelveHour ? withHour12(d, both) : both, pending: null }, done: true };
  // A lone 0 is no hour on a 12-hour dial; it stays as it was.
  return { draft: { ...d, pending: null }, done: true, carry: digit };
}

// An arrow key on a segment: the hour and the minute step round their dial, the period
// turns over; a part not typed yet starts from the end the arrow points away from.
export function step(d: TimeDraft, segment: Segment, delta: 1 | -1): TimeDraft {
  const round = (v: number | null, size: number) => (v == null ? (delta > 0 ? 0 : size - 1) : (v + delta + size) % size);
  if (segment === "minute") return { ...d, minute: round(d.minute, 60), pending: null };
  if (segment === "hour") {
    const hour = round(d.hour, 24);
    return { ...d, hour, pm: hour >= 12, pending: null };
  }
  return setPeriod(d, !d.pm);
}

export function setPeriod(d: TimeDraft, pm: boolean): TimeDraft {
  const hour = d.hour == null ? null : (d.hour % 12) + (pm ? 12 : 0);
  return { ...d, hour, pm, pending: null };
}

// A time pasted or typed whole: "07:13", "7:13", "0713", "7:13 PM", "19.13"; "" when it
// reads as no time.
export function parseTyped(text: string, layout: TimeLayout): string {
  const t = text.trim().toLowerCase();
  const m = /^(\d{1,2})[:.h]?(\d{2})\s*(.*)$/.exec(t.replace(/\s+(?=\d)/g, ""));
  if (!m) return "";
  let hour = Number(m[1]);
  const minute = Number(m[2]);
  const rest = m[3].replace(/[.\s]/g, "");
  const isPm = rest !== "" && (rest === layout.pm.toLowerCase().replace(/[.\s]/g, "") || rest === "pm" || rest === "p");
  const isAm = rest !== "" && (rest === layout.am.toLowerCase().replace(/[.\s]/g, "") || rest === "am" || rest === "a");
  if (rest !== "" && !isPm && !isAm) return "";
  if (minute > 59) return "";
  if (isPm || isAm) {
    if (hour < 1 || hour > 12) return "";
    hour = (hour % 12) + (isPm ? 12 : 0);
  } else if (hour > 23) return "";
  return `${pad(hour)}:${pad(minute)}`;
}
