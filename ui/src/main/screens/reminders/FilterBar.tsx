import { Shapes } from "lucide-preact";
import { Icon } from "../../../shared/Icons";
import type { Category } from "../../../shared/records";
import type { TypeFilter } from "../../app-routes";

interface Props {
  categories: Category[];
  filter: TypeFilter;
  onFilter: (f: TypeFilter) => void;
  onTypes: () => void;
}

export function FilterBar(p: Props) {
  return (
    <div class="filter-bar" role="group" aria-label="Filter by type">
      <button type="button" class="chip" aria-pressed={p.filter === "all"} onClick={() => p.onFilter("all")}>
        All
      </button>
      {p.categories.map((c) => (
        <button key={c.id} type="button" class="chip" aria-pressed={p.filter === c.id} onClick={() => p.onFilter(c.id)}>
          <Icon name={c.icon} size={16} />
          {c.name}
        </button>
      ))}
      <button type="button" class="w-button ghost types-btn" onClick={p.onTypes}>
        <Shapes size={16} aria-hidden="true" />
        Types
      </button>
    </div>
  );
}
