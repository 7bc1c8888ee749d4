// The editor's form and the few settings its rules read, cut from the shared records.
import type { RecurrenceType, Reminder, Settings } from "../../shared/records";

export type Kind = RecurrenceType;

// The fields of a reminder the person edits; a new one has no id yet.
export type EditorForm = Omit<Reminder, "id" | "nextFireAt" | "lastFiredAt" | "snoozedUntil" | "createdAt" | "updatedAt"> & {
  id: number | null;
};

export type QuietSettings = Pick<Settings, "quietEnabled" | "quietStart" | "quietEnd">;
export type WorkingSettings = Pick<Settings, "workingEnabled" | "workingStart" | "workingEnd" | "workingDays">;
export type ScheduleSettings = QuietSettings & WorkingSettings;

export const WEEKDAYS = [0, 1, 2, 3, 4] as const;
export const ALL_DAYS = [0, 1, 2, 3, 4, 5, 6] as const;
export const DEFAULT_INTERVAL = 60;
