// Everything a person meets beside the screens in their first minute and later on: the
// welcome letter, the consent question, the tour, the setup wizard, and the letters with
// their envelope. The frame mounts this once.
import { useEffect, useMemo, useState } from "preact/hooks";
import type { Journey } from "../../shared/records";
import { localKeys, readLocal, writeLocal } from "../store-local";
import { useStore, useStoreState } from "../store";
import { Consent } from "./Consent";
import { Envelope } from "./Envelope";
import type { Point } from "./flight";
import { gates, TOUR_DELAY_MS, TOUR_DONE, tourKeyAtStart } from "./gate";
import { Letter } from "./Letter";
import { reducedMotion } from "../../shared/theme";
import { SetupWizard } from "./SetupWizard";
import { Tour } from "./Tour";
import { useJourney } from "./use-journey";
import { Welcome } from "./Welcome";
import "./first-run.css";

interface OpenLetter {
  journey: Journey;
  day: number;
  from: Point | null;
}

export function FirstRun() {
  const store = useStore();
  const state = useStoreState();
  const { settings } = state;
  const reduced = useMemo(reducedMotion, []);

  const [tourKey, setTourKey] = useState(() => {
    const stored = readLocal(localKeys.tour);
    const start = tourKeyAtStart(store.state.settings.welcomeShown, stored);
    if (start !== null) writeLocal(localKeys.tour, start);
    return start ?? stored;
  });
  const [tourOpen, setTourOpen] = useState(false);
  // Each start draws a fresh tour at its first step.
  const [tourRun, setTourRun] = useState(0);
  const [letter, setLetter] = useState<OpenLetter | null>(null);

  const journey = useJourney(settings.lastLetter, state.reminders);
  const g = gates({
    settings,
    setupOpen: state.setupOpen,
    editorOpen: state.editor !== null,
    tourKey,
    letterWaiting: journey?.letter != null,
  });

  const startTour = () => {
    setTourRun((n) => n + 1);
    setTourOpen(true);
  };

  useEffect(() => {
    if (!g.tour || tourOpen) return;
    const timer = window.setTimeout(startTour, TOUR_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, [g.tour, tourOpen]);

  useEffect(() => {
    if (!state.tourRequested) return;
    store.requestTour(false);
    startTour();
  }, [store, state.tourRequested]);

  const endTour = () => {
    store.go("today");
    writeLocal(localKeys.tour, TOUR_DONE);
    setTourKey(TOUR_DONE);
    setTourOpen(false);
  };

  const openLetter = (from: Point) => {
    if (!journey || journey.letter == null) return;
    setLetter({ journey, day: journey.letter, from });
    void store.updateSettings({ lastLetter: journey.letter });
  };

  return (
    <>
      {g.welcome ? <Welcome onDone={() => void store.updateSettings({ welcomeShown: true })} /> : null}
      {g.consent ? <Consent onChoose={(usageChoice) => void store.updateSettings({ usageChoice })} /> : null}
      {g.letters && !letter ? <Envelope reduced={reduced} onOpen={openLetter} /> : null}
      {letter ? (
        <Letter journey={letter.journey} day={letter.day} from={letter.from} reduced={reduced} onDone={() => setLetter(null)} />
      ) : null}
      {state.setupOpen ? <SetupWizard onClose={() => store.openSetup(false)} /> : null}
      {tourOpen ? <Tour key={tourRun} onEnd={endTour} /> : null}
    </>
  );
}
