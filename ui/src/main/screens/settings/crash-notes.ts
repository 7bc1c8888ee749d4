// The crash-notes row: drawn only when there are notes; each note starts with "== ".
export function crashNoteCount(text: string): number {
  return text.split("\n").filter((line) => line.startsWith("== ")).length;
}

export function crashNotesHint(text: string): string | null {
  if (text.trim() === "") return null;
  const n = crashNoteCount(text);
  return `Ilvane did not close normally ${n} ${n === 1 ? "time" : "times"}. These notes stay on this computer and hold no reminders. Send them only if you want to help fix it.`;
}
