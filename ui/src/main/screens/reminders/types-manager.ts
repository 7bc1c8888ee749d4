// Texts of the types manager that depend on counts.

export function typeRowLine(count: number, colourName: string): string {
  return `${count} ${count === 1 ? "reminder" : "reminders"} · starts ${colourName.toLowerCase()}`;
}

export function deleteTypeText(count: number): string {
  if (count === 0) return "It has no reminders.";
  return `Its ${count} ${count === 1 ? "reminder" : "reminders"} stay, without a category.`;
}

export function remindersOfType(reminders: readonly { categoryId: number | null }[], id: number): number {
  return reminders.filter((r) => r.categoryId === id).length;
}
