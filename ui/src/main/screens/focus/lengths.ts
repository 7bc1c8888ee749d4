// The session-length rows: their bounds, and what a finished edit does.
type LengthKey = "focusMinutes" | "shortBreakMinutes" | "longBreakMinutes" | "longBreakEvery";

export interface LengthRow {
  key: LengthKey;
  label: string;
  min: number;
  max: number;
  unit: string;
}

// Breaks stop at 120 minutes because that is what the program keeps.
export const lengthRows: readonly LengthRow[] = [
  { key: "focusMinutes", label: "Focus", min: 1, max: 240, unit: "min" },
  { key: "shortBreakMinutes", label: "Short break", min: 1, max: 120, unit: "min" },
  { key: "longBreakMinutes", label: "Long break", min: 1, max: 120, unit: "min" },
  { key: "longBreakEvery", label: "Long break every", min: 2, max: 12, unit: "sessions" },
];

// A field left or confirmed with Enter: the rounded number when it is in range and
// new (`store`), and the text the field shows afterwards.
export function commitLength(row: LengthRow, text: string, stored: number): { store?: number; show: string } {
  const n = text.trim() === "" ? NaN : Number(text);
  const value = Math.round(n);
  if (!Number.isFinite(n) || value < row.min || value > row.max) return { show: String(stored) };
  if (value === stored) return { show: String(stored) };
  return { store: value, show: String(value) };
}

