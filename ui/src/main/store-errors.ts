// A refusal's own text when it carries one, else a sentence that fits where it happened.
export function textOr(reason: unknown, fallback: string): string {
  if (typeof reason === "string" && reason) return reason;
  if (reason instanceof Error && reason.message) return reason.message;
  return fallback;
}
