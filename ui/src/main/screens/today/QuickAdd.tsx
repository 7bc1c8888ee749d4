import { Icon } from "../../../shared/Icons";
import { colorStyle } from "../../../shared/palette";
import { IDEAS } from "../../editor/ideas";
import { useStore } from "../../store";

export function QuickAdd() {
  const store = useStore();
  return (
    <section class="today-card" aria-labelledby="today-quick">
      <h2 id="today-quick">Quick add</h2>
      <div class="quick-chips">
        {IDEAS.slice(0, 4).map((idea) => (
          <button key={idea.short} type="button" class="quick-chip" style={colorStyle(idea.colour)} onClick={() => store.openEditor({ template: idea })}>
            <Icon name={idea.icon} picture size={28} />
            {idea.short}
          </button>
        ))}
      </div>
    </section>
  );
}
