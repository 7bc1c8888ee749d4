import { Plus } from "lucide-preact";
import { Picture } from "../../../shared/Picture";
import type { AgendaItem } from "../../../shared/records";
import { useStore, useStoreState } from "../../store";
import { DayStrip } from "./DayStrip";
import { nextReminder } from "./strip";

export function DayCard() {
  const store = useStore();
  const { agenda, reminders } = useStoreState();
  const n = agenda.length;
  const anyOn = reminders.some((r) => r.enabled);
  const open = (item: AgendaItem) => {
    const reminder = reminders.find((r) => r.id === item.reminderId);
    if (reminder) store.openEditor({ reminder });
  };
  const allReminders = () => {
    store.setTypeFilter("all");
    store.go("reminders");
  };

  return (
    <section class="today-card day-card" aria-labelledby="today-day">
      <div class="day-head">
        <div>
          <h2 id="today-day">Your day</h2>
          <p class="sub">{n > 0 ? `${n} ${n === 1 ? "reminder" : "reminders"} today · tap one to change it` : "Nothing planned yet"}</p>
        </div>
        <div class="btn-row">
          <button type="button" class="w-button ghost" onClick={() => store.openEditor({})}>
            <Plus size={16} aria-hidden="true" />
            Add Reminder
          </button>
          <button type="button" class="w-button" onClick={allReminders}>
            All Reminders
          </button>
        </div>
      </div>
      {n === 0 ? (
        <div class="day-empty">
          <Picture name={anyOn ? "nothing-planned" : "first-launch"} kind="illustration" />
          <div>
            <p>A clear day. Add a water break or a stretch to keep your energy up.</p>
            <div class="btn-row">
              <button type="button" class="w-button primary" onClick={() => store.openEditor({})}>
                Add Reminder
              </button>
              <button type="button" class="w-button" onClick={() => store.openSetup()}>
                Browse Ideas
              </button>
            </div>
          </div>
        </div>
      ) : (
        <DayStrip
          agenda={agenda}
          next={nextReminder(reminders)}
          colourOf={(item) => store.colorOf(item)}
          iconOf={(item) => item.icon ?? store.categoryById(item.categoryId)?.icon ?? null}
          onOpen={open}
          onAdd={() => store.openEditor({})}
        />
      )}
    </section>
  );
}
