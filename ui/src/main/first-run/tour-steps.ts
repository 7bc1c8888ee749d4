// The six tour steps: the screen each one shows, what it points at and what it says.
import type { Route } from "../app-routes";

// The shortcut modifier and the name of the place the program keeps running from.
const MODIFIER = "Ctrl+";
const TRAY = "system tray";

interface TourStep {
  screen: Route;
  // Where to look for the spotlight's target, best first.
  targets: readonly string[];
  title: string;
  text: string;
  tip: string | null;
}

export const TOUR_STEPS: readonly TourStep[] = [
  {
    screen: "today",
    targets: ['[data-tour="your-day"]', "section.day-card"],
    title: "Your day, in one row",
    text: "Every reminder due today, in order. Tap one to mark it done, snooze it or skip it.",
    tip: "Drag the row, or use the arrows, to see the rest of the day.",
  },
  {
    screen: "today",
    targets: ['[data-tour="new"]', "header.top-bar .new-button"],
    title: "Add a reminder",
    text: "Pick a time, how often it repeats and a colour. Or start from a ready-made one like water or stretch.",
    tip: `Shortcut: ${MODIFIER}N from anywhere.`,
  },
  {
    screen: "reminders",
    targets: ['[data-tour="reminder-tools"]', ".rem-tools"],
    title: "All your reminders",
    text: "See them as a calendar or a list, and search. Switch one off to let it rest. It isn't deleted.",
    tip: `Search with ${MODIFIER}F.`,
  },
  {
    screen: "focus",
    targets: ['[data-tour="focus-controls"]', ".focus-controls"],
    title: "Focus, then a real break",
    text: "Press Start for a stretch of deep work. When it ends, Ilvane nudges you to take a break.",
    tip: null,
  },
  {
    screen: "progress",
    targets: ['[data-tour="stat-cards"]', ".progress-stats"],
    title: "Watch your streak grow",
    text: "What you finished, your streak and your focus time. All of it stays on this computer.",
    tip: null,
  },
  {
    screen: "today",
    targets: ['[data-tour="settings"]', 'header.top-bar button[aria-label="Settings"]'],
    title: "Settings, and keeping it running",
    text: `Choose where reminders appear and set quiet hours. Closing the window keeps Ilvane running from the ${TRAY}, so you never miss one.`,
    tip: "To stop it completely, use Quit Ilvane in Settings. Replay this tour there any time.",
  },
];
