// The editor's form and the few settings and records its rules read. The shapes follow the
// native records; only the fields the editor uses are named here.

export type Kind = "once" | "daily" | "weekly" | "interval";

export interface EditorForm {
  id: number | null;
  title: string;
  description: string;
  categoryId: number | null;
  recurrenceType: Kind;
  scheduledDate: string | null;
  scheduledTimes: string[];
  recurrenceDays: number[];
  intervalMinutes: number | null;
  windowStart: string | null;
  windowEnd: string | null;
  gradientId: string | null;
  enabled: boolean;
  snoozeDuration: number | null;
  icon: string | null;
  ringInQuiet: boolean;
}

export interface QuietSettings {
  quietEnabled: boolean;
  quietStart: string;
  quietEnd: string;
}

export interface WorkingSettings {
  workingEnabled: boolean;
  workingStart: string;
  workingEnd: string;
  workingDays: number[];
}

export type ScheduleSettings = QuietSettings & WorkingSettings;

export interface EditorCategory {
  id: number;
  name: string;
  icon: string;
  gradientId: string;
}

// A stored reminder as the editor opens it; the native record carries more.
export type ReminderFields = Omit<EditorForm, "recurrenceType" | "icon" | "ringInQuiet"> & {
  id: number;
  recurrenceType: string;
  icon?: string | null;
  ringInQuiet?: boolean;
};

export const WEEKDAYS = [0, 1, 2, 3, 4] as const;
export const ALL_DAYS = [0, 1, 2, 3, 4, 5, 6] as const;
export const DEFAULT_INTERVAL = 60;
