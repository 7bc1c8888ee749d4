import type { HistoryEntry, Reminder } from "../../../shared/records";
import { colorStyle } from "../../../shared/palette";
import { EmptyState, Tile } from "../../../shared/widgets";
import { useStore } from "../../store";
import { favourites } from "./favourites";

export function FavouritesCard(props: { history: HistoryEntry[]; reminders: Reminder[]; total: number }) {
  const store = useStore();
  const list = favourites(props.history, props.reminders);
  return (
    <section class="progress-card progress-favourites" aria-labelledby="fav-title">
      <h2 id="fav-title">Your favourites</h2>
      <p class="progress-sub">Reminders you mark done most often</p>
      {list.length === 0 ? (
        <EmptyState picture="favourites-empty" heading="No favourites yet" text="Mark a reminder as Done and it starts growing here." />
      ) : (
        <>
          <ul class="fav-list">
            {list.map((f) => {
              const colour = store.colorOf(f.reminder);
              return (
                <li key={f.reminder.id} class="fav" style={colorStyle(colour)}>
                  <Tile icon={f.reminder.icon ?? store.categoryById(f.reminder.categoryId)?.icon} gradientId={colour} size={34} />
                  <span class="fav-track">
                    <span class="fav-bar" style={{ width: `${f.width}%` }}>
                      <span class="fav-title">{f.reminder.title}</span>
                    </span>
                  </span>
                  <span class="fav-count">{f.count}×</span>
                </li>
              );
            })}
          </ul>
          <p class="progress-foot">This week, out of {props.total} done in total</p>
        </>
      )}
    </section>
  );
}
