// The text shown for a failed call: the program's own sentence when there is one.
export const generalFailure =
  "Ilvane couldn't finish that. Try again, and restart Ilvane if it keeps happening.";

export function errorText(reason: unknown): string {
  // An empty text would leave the person with a blank message.
  if (typeof reason === "string") return reason || generalFailure;
  if (reason instanceof Error) return reason.message || generalFailure;
  return generalFailure;
}
