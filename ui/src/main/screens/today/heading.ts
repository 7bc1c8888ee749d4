import { isFinished } from "./status";

// The second line of Today's heading: what is left of today's agenda.
export function headingLine(agenda: readonly { status: string }[], anyEnabled: boolean): string {
  if (!anyEnabled) return "Let's add your first reminder";
  const left = agenda.filter((item) => !isFinished(item.status)).length;
  if (left === 0) return "You're all set for today";
  if (left === 1) return "One reminder to go";
  return `${left} reminders to go`;
}
