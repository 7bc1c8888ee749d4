// The Focus screen: the timer runs in the program; this screen shows it and drives it.
import { ScreenShell } from "../../frame/ScreenShell";
import { useStoreState } from "../../store";
import "./focus.css";
import { ScreenHead } from "./ScreenHead";
import { heading } from "./phases";
import { DndCard, FloatingTimerCard, LengthsCard } from "./SideCards";
import { Stage } from "./Stage";
import { useFocusState } from "./use-focus";

export function FocusScreen() {
  const { settings, stats } = useStoreState();
  const [state, setState] = useFocusState();
  return (
    <ScreenShell screen="focus" labelledBy="screen-focus">
      <ScreenHead id="screen-focus" title="Focus" line={state ? heading(state) : ""} />
      <div class="focus-layout">
        {state ? <Stage state={state} onState={setState} settings={settings} stats={stats} /> : <div class="focus-stage" />}
        <div class="focus-side">
          <FloatingTimerCard settings={settings} />
          <LengthsCard settings={settings} />
          <DndCard settings={settings} />
        </div>
      </div>
    </ScreenShell>
  );
}
