// The Progress screen: the last seven days at a glance.
import { ScreenShell } from "../../frame/ScreenShell";
import { useEffect, useState } from "preact/hooks";
import { recentHistory } from "../../../shared/api";
import type { HistoryEntry } from "../../../shared/records";
import { useStoreState } from "../../store";
import { ScreenHead } from "../focus/ScreenHead";
import { FavouritesCard } from "./FavouritesCard";
import { HeatMapCard } from "./HeatMapCard";
import { LatelyCard } from "./LatelyCard";
import "./progress.css";
import { StatCards } from "./StatCards";
import { headingLine, week } from "./week";

// The heat map, favourites and "Lately" read the history afresh whenever the statistics
// change; a failed read keeps what was there.
function useHistory(stats: unknown): HistoryEntry[] {
  const [history, setHistory] = useState<HistoryEntry[]>([]);
  useEffect(() => {
    if (!stats) return;
    let live = true;
    recentHistory(200).then(
      (h) => live && setHistory(h),
      () => {},
    );
    return () => {
      live = false;
    };
  }, [stats]);
  return history;
}

export function ProgressScreen() {
  const { stats, reminders } = useStoreState();
  const history = useHistory(stats);
  if (!stats) return <ScreenShell screen="progress" label="Progress" />;
  const w = week(stats);
  return (
    <ScreenShell screen="progress" labelledBy="screen-progress">
      <ScreenHead id="screen-progress" title="This week," line={headingLine(w.total)} />
      <StatCards stats={stats} days={w.days} showedUp={w.showedUp} />
      <div class="progress-row">
        <HeatMapCard history={history} days={w.days} />
        <FavouritesCard history={history} reminders={reminders} total={w.total} />
      </div>
      <LatelyCard history={history} reminders={reminders} />
    </ScreenShell>
  );
}
