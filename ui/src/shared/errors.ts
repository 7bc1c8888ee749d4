// The text shown for a failed call: the program's own sentence when there is one.
export const generalFailure =
  "Ilvane couldn't finish that. Try again, and restart Ilvane if it keeps happening.";

export function errorText(reason: unknown): string {
  return textOr(reason, generalFailure);
}

// A refusal's own text when it carries one, else a sentence that fits where it happened.
// An empty text would leave the person with a blank message.
export function textOr(reason: unknown, fallback: string): string {
  if (typeof reason === "string" && reason) return reason;
  if (reason instanceof Error && reason.message) return reason.message;
  return fallback;
}
