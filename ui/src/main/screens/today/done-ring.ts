// The "Done today" card's figures and words.
export function doneToday(done: number, total: number): { value: number; label: string; line: string } {
  const value = total > 0 ? done / total : 0;
  let line = "Nice pace, keep going.";
  if (done === 0) line = "Your first tick is the best one.";
  else if (total > 0 && done >= total) line = "Everything done. Lovely.";
  return { value, label: `${done} of ${total} done today`, line };
}
