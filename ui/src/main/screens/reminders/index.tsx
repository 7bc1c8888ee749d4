// The Reminders screen: every reminder as a month calendar or a list by day, with search,
// the type filter, the per-reminder actions and the types manager.
import { ScreenShell } from "../../frame/ScreenShell";
import "./reminders.css";
import { useState } from "preact/hooks";
import { summaryLine } from "../../editor/summary";
import { useStore, useStoreState } from "../../store";
import { localKeys, readChoice, remindersViews, writeLocal } from "../../store-local";
import { useClock } from "../today/use-clock";
import { CalendarView } from "./CalendarView";
import { Empty } from "./Empty";
import { FilterBar } from "./FilterBar";
import { Header, type View } from "./Header";
import { ListView } from "./ListView";
import { headerCounts, matchesFilter, partition } from "./partition";
import { PastRows, RestingRows } from "./Rows";
import type { ReminderLook } from "./Tile";
import { TypesManager } from "./TypesManager";
import { useReminderActions } from "./use-actions";

const CLOCK_EVERY_MS = 30_000;

export function RemindersScreen() {
  const store = useStore();
  const { reminders, categories, typeFilter, settings } = useStoreState();
  const actions = useReminderActions();
  const now = useClock(CLOCK_EVERY_MS);
  const [search, setSearch] = useState("");
  const [view, setView] = useState<View>(() => readChoice(localKeys.remindersView, remindersViews));
  const [typesOpen, setTypesOpen] = useState(false);

  const type = typeFilter === "all" ? undefined : store.categoryById(typeFilter);
  const shown = reminders.filter((r) => matchesFilter(r, typeFilter, search));
  const groups = partition(shown);
  const look: ReminderLook = {
    colourOf: (r) => store.colorOf(r),
    iconOf: (r) => r.icon ?? store.categoryById(r.categoryId)?.icon ?? null,
    summaryOf: (r) => summaryLine(r, settings),
  };
  const newReminder = () => store.openEditor(typeFilter === "all" ? {} : { categoryId: typeFilter });
  const changeView = (v: View) => {
    setView(v);
    writeLocal(localKeys.remindersView, v);
  };

  const searching = search.trim() !== "";
  let empty = null;
  if (searching && shown.length === 0) empty = <Empty kind="search" search={search.trim()} onClear={() => setSearch("")} />;
  else if (type && shown.length === 0) empty = <Empty kind="type" typeName={type.name} onAdd={newReminder} />;
  else if (!type && !searching && groups.on.length === 0)
    empty = <Empty kind="none-on" onAdd={newReminder} onChoose={() => store.openSetup()} />;

  return (
    <ScreenShell screen="reminders">
      <Header
        title={type?.name ?? "Reminders"}
        counts={headerCounts(groups.on.length, groups.resting.length)}
        view={view}
        onView={changeView}
        search={search}
        onSearch={setSearch}
      />
      <FilterBar categories={categories} filter={typeFilter} onFilter={(f) => store.setTypeFilter(f)} onTypes={() => setTypesOpen(true)} />
      {empty ??
        (view === "calendar" ? (
          <CalendarView filter={typeFilter} search={search} now={now} look={look} actions={actions} />
        ) : (
          <ListView on={groups.on} now={now} look={look} actions={actions} onNew={newReminder} />
        ))}
      <RestingRows items={groups.resting} look={look} actions={actions} />
      <PastRows items={groups.past} look={look} actions={actions} />
      {typesOpen && <TypesManager onClose={() => setTypesOpen(false)} />}
    </ScreenShell>
  );
}
