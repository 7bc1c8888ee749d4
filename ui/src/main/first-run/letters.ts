// The milestone letters: the words for a day count and the lines drawn from the journey.
import type { Journey } from "../../shared/records";
import { dateFormat, numberFormat, parseLocalDate } from "../../shared/format";

interface LetterWords {
  headline: string;
  note: string;
}

// The first row whose threshold the day count reaches.
export function letterWords(days: number, remindersDone: number): LetterWords {
  if (days >= 730) {
    const n = Math.floor(days / 365);
    return {
      headline: `${n} years together`,
      note: `${n} years of small breaks, kept promises and quiet wins. Thank you for letting me be part of your days.`,
    };
  }
  if (days >= 365)
    return {
      headline: "One whole year together",
      note: "A full trip around the sun. Every glass of water, every stretch and every pause added up to this. I'm proud of you.",
    };
  if (days >= 180)
    return {
      headline: "Half a year together",
      note: "Six months of looking after yourself. This isn't a streak anymore, it's simply how you live now.",
    };
  if (days >= 100)
    return {
      headline: "100 days together",
      note: "Three digits! A hundred days of showing up for yourself, one small reminder at a time.",
    };
  if (days >= 60)
    return {
      headline: "Two months together",
      note: "Two months in, and your habits are getting easier to keep. That's how the good ones stick.",
    };
  if (days >= 30)
    return {
      headline: "One month together",
      note: "A whole month of taking care of yourself. That's a real habit forming, not luck.",
    };
  if (days >= 14)
    return {
      headline: "Two weeks together",
      note: "Two weeks of breaks, water and little resets. You're finding your rhythm.",
    };
  if (days >= 7)
    return {
      headline: "One week together",
      note: "Your first full week with me. Small things, done often, make the biggest difference.",
    };
  if (days >= 3)
    return {
      headline: "Three days together",
      note:
        remindersDone > 0
          ? "Three days in and you're already building a rhythm. Keep it gentle and keep it going."
          : "Three days in. Whenever you're ready, I'm here to help you build a gentle rhythm.",
    };
  return {
    headline: "Our first day together",
    note: "Thanks for giving me a try. I'll keep the little things in mind, so you don't have to.",
  };
}

// Day, month name and year, in the locale's order; the text itself when it is no date.
export function firstDayText(ymd: string): string {
  const d = parseLocalDate(ymd);
  if (!d) return ymd;
  return dateFormat({ day: "numeric", month: "long", year: "numeric" }).format(d);
}

interface Figure {
  value: string;
  label: string;
}

const plural = (n: number, one: string, many: string) => (n === 1 ? one : many);

// The four figures, or null when nothing has been done yet.
export function letterFigures(j: Journey): Figure[] | null {
  if (j.remindersDone + j.focusMinutes <= 0) return null;
  const number = numberFormat();
  return [
    { value: number.format(j.remindersDone), label: plural(j.remindersDone, "reminder done", "reminders done") },
    { value: number.format(j.daysShowedUp), label: plural(j.daysShowedUp, "day you showed up", "days you showed up") },
    { value: number.format(j.bestStreak), label: "days in a row, at best" },
    { value: number.format(j.focusMinutes), label: "minutes of focus" },
  ];
}

// The line under the figures, or the together-since line when there are none.
export function letterClosingLine(j: Journey): string {
  const first = firstDayText(j.firstDay);
  if (j.remindersDone + j.focusMinutes <= 0) {
    return `Together since ${first}. Your first tick will show up here next time.`;
  }
  const favourite =
    j.topReminder !== null
      ? `. Your favourite: “${j.topReminder}”, done ${j.topReminderCount} ${plural(j.topReminderCount, "time", "times")}.`
      : ".";
  const sessions =
    j.focusSessions > 0 ? ` ${j.focusSessions} ${plural(j.focusSessions, "focus session", "focus sessions")} finished.` : "";
  return `Since ${first}${favourite}${sessions}`;
}

export function figuresHeading(j: Journey): string {
  return `What you've done since ${firstDayText(j.firstDay)}`;
}
