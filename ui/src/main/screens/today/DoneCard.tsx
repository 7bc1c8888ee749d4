import { Picture } from "../../../shared/Picture";
import { ProgressRing } from "../../../shared/widgets";
import { doneToday } from "./done-ring";

export function DoneCard({ done, total }: { done: number; total: number }) {
  const figures = doneToday(done, total);
  return (
    <section class="today-card done-card" aria-labelledby="today-done">
      <ProgressRing value={figures.value} size={84} stroke={9} label={figures.label}>
        {done === 0 ? <Picture name="status-none-done" size={40} /> : <span class="ring-number">{done}</span>}
      </ProgressRing>
      <h2 id="today-done">Done today</h2>
      <span class="count">{`${done} of ${total}`}</span>
      <p>{figures.line}</p>
    </section>
  );
}
