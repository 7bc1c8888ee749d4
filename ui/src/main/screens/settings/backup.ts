// Checks on a backup file made before anything is sent to the program.
export const largestBackup = 67_108_864;

export const tooBig = "That file is too big to be an Ilvane backup.";
export const unreadable = "Couldn't open that file.";
export const notABackup = "That doesn't look like an Ilvane backup. Nothing was changed.";

// Measured from the file's size, so a huge file is never read into memory.
export function sizeProblem(bytes: number): string | null {
  return bytes > largestBackup ? tooBig : null;
}

export function textProblem(text: string): string | null {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return notABackup;
  }
  if (typeof value !== "object" || value === null || Array.isArray(value)) return notABackup;
  const record = value as Record<string, unknown>;
  if (record.app !== "Ilvane" || typeof record.schemaVersion !== "number") return notABackup;
  return null;
}

export function restoredText(n: number): string {
  return `Backup restored: ${n} ${n === 1 ? "reminder" : "reminders"}.`;
}
