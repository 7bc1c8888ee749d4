import type { HistoryEntry, Reminder } from "../../../shared/records";
import { colorStyle } from "../../../shared/palette";
import { EmptyState } from "../../../shared/widgets";
import { useStore } from "../../store";
import { lately } from "./lately";

export function LatelyCard(props: { history: HistoryEntry[]; reminders: Reminder[] }) {
  const store = useStore();
  const rows = lately(props.history);
  return (
    <section class="progress-card progress-lately" aria-labelledby="lately-title">
      <h2 id="lately-title">Lately</h2>
      {rows.length === 0 ? (
        <EmptyState picture="nothing-done" heading="Nothing yet" text="When reminders pop up and you act on them, they show up here." />
      ) : (
        <ul class="lately-list">
          {rows.map((row) => {
            const reminder = props.reminders.find((r) => r.id === row.entry.reminderId);
            return (
              <li key={row.entry.id} class="lately">
                <span class="lately-dot" style={colorStyle(reminder ? store.colorOf(reminder) : "cloud")} aria-hidden="true" />
                <span class="lately-title">{row.entry.title}</span>
                <span class={`lately-badge ${row.tone}`} title={row.hint ?? undefined}>
                  {row.label}
                </span>
                <span class="lately-when">{row.when}</span>
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
