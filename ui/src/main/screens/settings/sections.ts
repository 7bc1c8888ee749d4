// The four sections of Settings and the one kept from last time.
export type SectionId = "screen" | "schedule" | "app" | "data";

export const sections: readonly { id: SectionId; label: string; hint: string }[] = [
  { id: "screen", label: "On screen", hint: "Position, sound, snooze" },
  { id: "schedule", label: "Schedule", hint: "Hours, quiet time, pause" },
  { id: "app", label: "App", hint: "Look, startup, help" },
  { id: "data", label: "Your data", hint: "Back up and clean up" },
];

export const sectionKey = "kivra.settings.section";

export function sectionOf(stored: string | null | undefined): SectionId {
  return sections.find((s) => s.id === stored)?.id ?? "screen";
}
