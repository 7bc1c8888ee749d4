export const TIPS: readonly string[] = [
  "Press the search shortcut (Ctrl + F) on Reminders to find one fast.",
  "Right-click a reminder on the Reminders page for quick actions, like Preview on Screen.",
  "Not sure how a reminder will look? Press Preview on any card to see it on screen without waiting.",
  "Quiet hours are off by default. Turn them on in Settings, Schedule, to keep nights calm.",
  "Meeting or workshop? Use Pause in Settings, Schedule, to hold every reminder for a while.",
  "Drag the Your day row with your mouse to scroll through the day, or use the arrow buttons.",
  "Use the Focus timer for a 25 minute stretch of work, then take a five minute break.",
  "Create your own reminder types with the Types button on the Reminders page.",
  "Switch the Reminders page between Calendar and List to see your week your way.",
  "Reminders can appear in any corner of your screen. Pick yours in Settings, On screen.",
];

// Whole days since 1970 on the local calendar, so the tip changes at local midnight and
// not at UTC midnight.
export function localDayNumber(date: Date): number {
  const localMs = Date.UTC(date.getFullYear(), date.getMonth(), date.getDate());
  return Math.floor(localMs / 86_400_000);
}

export function tipIndex(date: Date): number {
  return localDayNumber(date) % TIPS.length;
}
