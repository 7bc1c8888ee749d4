import type { Kind } from "./model";

// Ready-made reminders a person can start from. The first four are also Today's quick adds.
export interface Idea {
  title: string;
  short: string;
  note: string | null;
  type: string;
  icon: string;
  colour: string;
  kind: Kind;
  times?: string[];
  days?: number[];
  interval?: number;
}

export const IDEAS: readonly Idea[] = [
  {
    title: "Drink water 💧",
    short: "Water",
    note: "A few sips now keeps the afternoon slump away.",
    type: "Hydration",
    icon: "droplet",
    colour: "sky",
    kind: "interval",
    interval: 60,
  },
  {
    title: "Stretch your body",
    short: "Stretch",
    note: "Stand up, roll your shoulders and reach for the ceiling.",
    type: "Physical wellness",
    icon: "person-standing",
    colour: "mint",
    kind: "interval",
    interval: 90,
  },
  {
    title: "Rest your eyes 👀",
    short: "Eye break",
    note: "Look at something far away for 20 seconds.",
    type: "Physical wellness",
    icon: "eye",
    colour: "aqua",
    kind: "interval",
    interval: 20,
  },
  {
    title: "Take a lunch break",
    short: "Lunch",
    note: "Step away from the screen and enjoy a proper meal.",
    type: "Meals & nutrition",
    icon: "utensils",
    colour: "peach",
    kind: "daily",
    times: ["13:00"],
  },
  {
    title: "Call someone you love",
    short: "Call",
    note: "A short call goes a long way.",
    type: "Personal",
    icon: "phone",
    colour: "rose",
    kind: "weekly",
    days: [6],
    times: ["18:30"],
  },
  {
    title: "Review your priorities",
    short: "Plan",
    note: "What matters most today?",
    type: "Focus & productivity",
    icon: "target",
    colour: "periwinkle",
    kind: "weekly",
    days: [0, 1, 2, 3, 4],
    times: ["09:15"],
  },
  {
    title: "Take a walk",
    short: "Walk",
    note: "Ten minutes outside clears the head.",
    type: "Physical wellness",
    icon: "footprints",
    colour: "lime",
    kind: "daily",
    times: ["16:00"],
  },
  { title: "Pay a bill", short: "Bill", note: null, type: "Personal", icon: "receipt", colour: "butter", kind: "once", times: ["10:00"] },
];

// The pictures offered for the type named "Custom"; the first one stores no icon.
export const CUSTOM_TYPE = "Custom";
export const CUSTOM_PICTURES: readonly { icon: string; label: string }[] = [
  { icon: "sparkles", label: "Custom" },
  { icon: "droplet", label: "Water" },
  { icon: "person-standing", label: "Stretch" },
  { icon: "eye", label: "Eye break" },
  { icon: "utensils", label: "Lunch" },
  { icon: "phone", label: "Call" },
  { icon: "target", label: "Plan" },
  { icon: "footprints", label: "Walk" },
  { icon: "receipt", label: "Bill" },
  { icon: "heart", label: "Personal" },
  { icon: "leaf", label: "Mental wellness" },
  { icon: "coffee", label: "Break" },
  { icon: "bell", label: "Bell" },
];
