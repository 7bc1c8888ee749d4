import { afterEach, describe, expect, it, vi } from "vitest";
import { timeOfText } from "../../../src/shared/format";
import { display, draftOf, parseTyped, type Segment, segmentsOf, step, type TimeDraft, timeLayout, typeDigit, valueOf } from "../../../src/shared/widgets/time-field";

afterEach(() => vi.restoreAllMocks());

function inLanguage(lang: string) {
  vi.spyOn(navigator, "language", "get").mockReturnValue(lang);
  return timeLayout();
}

// Types digits as the field does: a finished segment moves on, a carried digit starts
// the next one.
function typeAll(start: string, digits: string, twelveHour: boolean): string {
  const order: Segment[] = twelveHour ? ["hour", "minute", "period"] : ["hour", "minute"];
  let d: TimeDraft = draftOf(start);
  let at = 0;
  for (const c of digits) {
    const typed = typeDigit(d, order[at], Number(c), twelveHour);
    d = typed.draft;
    if (typed.carry != null) {
      const carried = typeDigit(d, order[at + 1], typed.carry, twelveHour);
      d = carried.draft;
      at += carried.done ? 2 : 1;
    } else if (typed.done) at++;
    at = Math.min(at, order.length - 1);
  }
  return valueOf(d);
}

// The hour of a 24-hour form is written "7" or "07" as the runtime's CLDR has it; the
// field writes it as the formatters do, whichever that is.
describe("the time field's form follows the program's formatters", () => {
  it.each([
    ["en-US", /^7:05\sAM$/, "7:05 PM", true],
    ["en_US", /^7:05\sAM$/, "7:05 PM", true],
    ["de-DE", /^0?7:05$/, "19:05", false],
    ["en-GB", /^0?7:05$/, "19:05", false],
  ])("in %s", (lang, morning, evening, twelveHour) => {
    const layout = inLanguage(lang);
    expect(layout.twelveHour).toBe(twelveHour);
    expect(display(draftOf("07:05"), layout).text).toMatch(morning);
    expect(display(draftOf("07:05"), layout).text).toBe(timeOfText("07:05"));
    expect(display(draftOf("19:05"), layout).text).toBe(evening);
    expect(evening).toBe(timeOfText("19:05"));
  });

  it("marks where each segment stands, and shows untyped parts as dashes", () => {
    const layout = inLanguage("en-US");
    expect(segmentsOf(layout)).toEqual(["hour", "minute", "period"]);
    expect(display(draftOf("10:30"), layout).ranges).toEqual({ hour: [0, 2], minute: [3, 5], period: [6, 8] });
    expect(display(draftOf(""), layout).text).toBe("––:–– AM");
    expect(display({ ...draftOf("19:30"), minute: null }, inLanguage("de-DE")).text).toBe("19:––");
  });

  it("reads a language Intl refuses as the runtime's default form", () => {
    const layout = inLanguage("C");
    expect(display(draftOf("07:05"), layout).text).toMatch(/^0?7:05/);
  });
});

describe("typing digits moves from the hour to the minutes", () => {
  it.each([
    ["24 h", "", "0713", false, "07:13"],
    ["24 h", "", "713", false, "07:13"],
    ["24 h", "", "1945", false, "19:45"],
    ["24 h, an hour that cannot be", "", "253", false, "02:53"],
    ["24 h, over a time", "18:00", "0630", false, "06:30"],
    ["24 h, a minute above 5", "", "078", false, "07:08"],
    ["12 h", "", "0713", true, "07:13"],
    ["12 h, in the afternoon", "18:00", "0713", true, "19:13"],
    ["12 h, twelve in the morning", "01:00", "1230", true, "00:30"],
    ["12 h, one digit above 1", "", "915", true, "09:15"],
    ["12 h, 1 then a digit that cannot follow", "", "130", true, "01:30"],
    ["half typed", "", "07", false, ""],
  ])("%s: %j then %s gives %j", (_what, start, digits, twelveHour, value) => {
    expect(typeAll(start, digits, twelveHour)).toBe(value);
  });
});

describe("arrow keys step a segment round its dial", () => {
  it.each([
    ["hour", "23:10", 1, "00:10"],
    ["hour", "11:10", 1, "12:10"],
    ["minute", "09:00", -1, "09:59"],
    ["minute", "09:59", 1, "09:00"],
    ["period", "07:15", 1, "19:15"],
    ["period", "19:15", -1, "07:15"],
  ] as const)("%s of %s by %i gives %s", (segment, from, delta, to) => {
    expect(valueOf(step(draftOf(from), segment, delta))).toBe(to);
  });

  it("starts an untyped part from the end the arrow points away from", () => {
    const blank = { ...draftOf("09:30"), hour: null };
    expect(step(blank, "hour", 1).hour).toBe(0);
    expect(step(blank, "hour", -1).hour).toBe(23);
  });
});

describe("a time pasted whole", () => {
  it.each([
    ["07:13", "07:13"],
    ["7:13", "07:13"],
    ["0713", "07:13"],
    ["19.45", "19:45"],
    ["7:13 PM", "19:13"],
    ["7:13pm", "19:13"],
    ["12:00 AM", "00:00"],
    ["12:30 p.m.", "12:30"],
    ["24:00", ""],
    ["7:60", ""],
    ["13:00 PM", ""],
    ["soon", ""],
    ["", ""],
  ])("%j reads %j", (text, value) => {
    expect(parseTyped(text, inLanguage("en-US"))).toBe(value);
  });
});
