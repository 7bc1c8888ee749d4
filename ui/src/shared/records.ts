// The records the program sends and takes, as their JSON forms read on this side.
// Instants are Unix seconds unless the name says milliseconds; dates are "YYYY-MM-DD"
// and times of day "HH:MM" in local time; weekdays are 0 = Monday to 6 = Sunday.

export type RecurrenceType = "once" | "daily" | "weekly" | "interval";

export interface Reminder {
  id: number;
  title: string;
  description: string;
  categoryId: number | null;
  recurrenceType: RecurrenceType;
  scheduledDate: string | null;
  scheduledTimes: string[];
  recurrenceDays: number[];
  intervalMinutes: number | null;
  windowStart: string | null;
  windowEnd: string | null;
  gradientId: string | null;
  enabled: boolean;
  snoozeDuration: number | null;
  nextFireAt: number | null;
  lastFiredAt: number | null;
  snoozedUntil: number | null;
  icon: string | null;
  ringInQuiet: boolean;
  createdAt: number;
  updatedAt: number;
}

// Only `title` and `recurrenceType` are required; `id` absent or null saves a new one.
export interface ReminderInput {
  id?: number | null;
  title: string;
  description?: string;
  categoryId?: number | null;
  recurrenceType: RecurrenceType;
  scheduledDate?: string | null;
  scheduledTimes?: string[];
  recurrenceDays?: number[];
  intervalMinutes?: number | null;
  windowStart?: string | null;
  windowEnd?: string | null;
  gradientId?: string | null;
  enabled?: boolean;
  snoozeDuration?: number | null;
  icon?: string | null;
  ringInQuiet?: boolean;
}

export interface Category {
  id: number;
  name: string;
  icon: string;
  gradientId: string;
  builtin: boolean;
  sortOrder: number;
}

export interface CategoryInput {
  id?: number | null;
  name: string;
  icon: string;
  gradientId: string;
}

export type HistoryStatus = "queued" | "shown" | "done" | "dismissed" | "snoozed" | "missed" | "suppressed";

export interface HistoryEntry {
  id: number;
  reminderId: number | null;
  title: string;
  scheduledAt: number;
  displayedAt: number | null;
  actedAt: number | null;
  snoozedUntil: number | null;
  snoozeCount: number;
  // Any text is passed through; the known words are HistoryStatus.
  status: HistoryStatus | (string & {});
}

export type Theme = "system" | "dark" | "light";
export type NotificationPosition = "top-right" | "top-left" | "bottom-right" | "bottom-left";

export interface Settings {
  theme: Theme;
  gradientId: string;
  ambientBackground: boolean;
  notificationPosition: NotificationPosition;
  notificationMarginX: number;
  notificationMarginY: number;
  notificationMonitor: "primary" | "cursor";
  defaultSnooze: number;
  snoozeOptions: number[];
  gentleSnooze: boolean;
  quietEnabled: boolean;
  quietStart: string;
  quietEnd: string;
  pausedUntil: number | null;
  workingEnabled: boolean;
  workingStart: string;
  workingEnd: string;
  workingDays: number[];
  soundEnabled: boolean;
  soundVolume: number;
  launchAtStartup: boolean;
  startMinimized: boolean;
  focusMinutes: number;
  shortBreakMinutes: number;
  longBreakMinutes: number;
  longBreakEvery: number;
  autoStartBreaks: boolean;
  timerDisplay: "off" | "both" | "widget" | "menubar";
  focusDnd: boolean;
  timerX: number | null;
  timerY: number | null;
  onboarded: boolean;
  closeHintShown: boolean;
  lastLetter: number;
  welcomeShown: boolean;
  usageChoice: "unset" | "on" | "off";
}

export interface AgendaItem {
  reminderId: number;
  title: string;
  categoryId: number | null;
  gradientId: string | null;
  // "single": one occurrence; "interval": all of the day's occurrences of one reminder.
  kind: "single" | "interval";
  at: number;
  // "upcoming", "passed", "snoozed" or the occurrence's history status.
  status: string;
  doneCount: number;
  totalCount: number;
  intervalMinutes: number | null;
  nextAt: number | null;
  icon: string | null;
}

export interface AgendaDay {
  date: string;
  items: AgendaItem[];
}

export interface StatsDay {
  date: string;
  done: number;
  dismissed: number;
  snoozed: number;
  missed: number;
  focusMinutes: number;
  focusSessions: number;
}

export interface Stats {
  days: StatsDay[];
  todayTotal: number;
  todayDone: number;
  todayPending: number;
  todayPercent: number;
  weekConsistency: number;
  streakDays: number;
  weekFocusMinutes: number;
  weekFocusSessions: number;
  byCategory: { categoryId: number | null; done: number }[];
}

export interface Journey {
  firstDay: string;
  daysTogether: number;
  letter: number | null;
  remindersDone: number;
  daysShowedUp: number;
  bestStreak: number;
  focusMinutes: number;
  focusSessions: number;
  topReminder: string | null;
  topReminderCount: number;
}

export type CardKind = "reminder" | "preview" | "info" | "focus";

export interface NotifyItem {
  key: string;
  kind: CardKind;
  historyId: number | null;
  reminderId: number | null;
  title: string;
  body: string;
  icon: string;
  categoryName: string | null;
  gradientId: string;
  scheduledAt: number;
  snoozeMinutes: number;
  snoozeCount: number;
  late: boolean;
  primary: { label: string; action: string } | null;
  canSnooze: boolean;
  canDismiss: boolean;
  nextAt?: number | null;
}

export interface NotifyState {
  items: NotifyItem[];
  item: NotifyItem | null;
  waiting: number;
  theme: Theme;
  soundEnabled: boolean;
  soundVolume: number;
  snoozeOptions: number[];
  gentleSnooze: boolean;
  position: NotificationPosition;
}

export type FocusPhase = "idle" | "focus" | "short_break" | "long_break";

// Times in Unix milliseconds, durations in milliseconds.
export interface FocusState {
  phase: FocusPhase;
  running: boolean;
  endsAt: number | null;
  remainingMs: number;
  durationMs: number;
  startedAt: number | null;
  completedInCycle: number;
  nextPhase: Exclude<FocusPhase, "idle">;
}

export type UpdateState =
  | "off"
  | "idle"
  | "checking"
  | "none"
  | "available"
  | "downloading"
  | "installing"
  | "error";

export interface UpdateStatus {
  state: UpdateState;
  current: string;
  version: string | null;
  notes: string | null;
  progress: number | null;
  error: string | null;
}

export interface Boot {
  settings: Settings;
  categories: Category[];
  platform: string;
  version: string;
  dataDir: string;
}

export interface DndStatus {
  state: string;
  message: string;
}
