// The guided tour: a layer over the page that dims all but the step's target and shows
// a card beside it. Each step first brings up its screen.
import { useEffect, useLayoutEffect, useRef, useState } from "preact/hooks";
import { focusables, wrapTarget } from "../../shared/widgets/focus";
import { useStore } from "../store";
import { cardWidth, placeCard, type Rect, ring } from "./placement";
import { look } from "./spotlight";
import { TOUR_STEPS } from "./tour-steps";

// The target's box as it will be once its screen has finished entering: the screen's
// entry movement is taken off.
function targetBox(selectors: readonly string[]): Rect | null {
  for (const selector of selectors) {
    const el = document.querySelector<HTMLElement>(selector);
    if (!el) continue;
    const r = el.getBoundingClientRect();
    if (r.width === 0 && r.height === 0) continue;
    let dx = 0;
    let dy = 0;
    const screen = el.closest(".screen");
    if (screen) {
      const t = getComputedStyle(screen).transform;
      if (t && t !== "none") {
        const m = new DOMMatrixReadOnly(t);
        dx = m.m41;
        dy = m.m42;
      }
    }
    return { x: Math.round(r.left - dx), y: Math.round(r.top - dy), w: Math.round(r.width), h: Math.round(r.height) };
  }
  return null;
}

// Looks for the step's target once per frame until it holds still, or gives up.
function useSpotlight(selectors: readonly string[], step: number): { spot: Rect | null; settled: boolean } {
  const [spot, setSpot] = useState<{ spot: Rect | null; settled: boolean }>({ spot: null, settled: false });
  const [resized, setResized] = useState(0);
  useEffect(() => {
    const again = () => setResized((n) => n + 1);
    window.addEventListener("resize", again);
    return () => window.removeEventListener("resize", again);
  }, []);
  useEffect(() => {
    let frame = 0;
    let previous: Rect | null = null;
    let handle = 0;
    const tick = () => {
      frame += 1;
      const box = targetBox(selectors);
      const seen = look(frame, box, previous);
      previous = box;
      if (seen.kind === "found") setSpot({ spot: seen.box, settled: true });
      else if (seen.kind === "none") setSpot({ spot: null, settled: true });
      else handle = requestAnimationFrame(tick);
    };
    handle = requestAnimationFrame(tick);
    return () => cancelAnimationFrame(handle);
  }, [selectors, step, resized]);
  return spot;
}

function oppositeTheme(): "light" | "dark" {
  return document.documentElement.dataset.theme === "dark" ? "light" : "dark";
}

export function Tour(props: { onEnd: () => void }) {
  const store = useStore();
  const [index, setIndex] = useState(0);
  const step = TOUR_STEPS[index];
  const last = index === TOUR_STEPS.length - 1;
  const { spot, settled } = useSpotlight(step.targets, index);
  const card = useRef<HTMLDivElement>(null);
  const next = useRef<HTMLButtonElement>(null);
  const [cardHeight, setCardHeight] = useState(240);
  const [win, setWin] = useState({ w: window.innerWidth, h: window.innerHeight });

  // Every step brings its screen back, even one the person left while it showed.
  useEffect(() => {
    store.go(step.screen);
  }, [store, index, step.screen]);

  // Measures after every draw; each setter only runs when the size differs, so it settles.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  useLayoutEffect(() => {
    const h = card.current?.offsetHeight ?? 0;
    if (h > 0 && h !== cardHeight) setCardHeight(h);
    if (win.w !== window.innerWidth || win.h !== window.innerHeight) setWin({ w: window.innerWidth, h: window.innerHeight });
  });

  useEffect(() => {
    next.current?.focus();
  }, [index]);

  const end = () => props.onEnd();
  const forward = () => (last ? end() : setIndex((i) => i + 1));
  const back = () => setIndex((i) => Math.max(0, i - 1));

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "ArrowRight") forward();
      else if (e.key === "ArrowLeft") back();
      else if (e.key === "Escape") end();
      else if (e.key === "Tab" && card.current) {
        const target = wrapTarget(focusables(card.current), document.activeElement, e.shiftKey);
        if (target) target.focus();
        else return;
      } else if (!(e.ctrlKey || e.metaKey)) return;
      // The page beneath is out of reach while the tour runs, its shortcuts too.
      e.preventDefault();
      e.stopPropagation();
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  });

  const width = cardWidth(win.w);
  const spotRing = spot ? ring(spot) : null;
  const place = placeCard(spotRing, { w: width, h: cardHeight }, win);
  const ringBox = spotRing ?? { x: win.w / 2, y: win.h / 2, w: 0, h: 0 };

  return (
    <div class="fr-tour" role="dialog" aria-modal="true" aria-label="Ilvane tour">
      <div
        class={`fr-tour-ring${spotRing ? "" : " point"}`}
        style={{ left: `${ringBox.x}px`, top: `${ringBox.y}px`, width: `${ringBox.w}px`, height: `${ringBox.h}px` }}
        aria-hidden="true"
      />
      <div
        ref={card}
        class={`fr-tour-card side-${place.side}${settled ? "" : " looking"}`}
        data-card-theme={oppositeTheme()}
        style={{ left: `${place.x}px`, top: `${place.y}px`, width: `${width}px` }}
      >
        {place.arrowX !== null ? (
          <span class="fr-tour-arrow" style={{ left: `${place.arrowX}px` }} aria-hidden="true" />
        ) : null}
        <div class="fr-tour-top">
          <span class="fr-tour-count">
            Step {index + 1} of {TOUR_STEPS.length}
          </span>
          {!last ? (
            <button type="button" class="fr-tour-skip" aria-label="Skip the tour" onClick={end}>
              Skip tour
            </button>
          ) : null}
        </div>
        <h2 class="fr-tour-title">{step.title}</h2>
        <p class="fr-tour-text">{step.text}</p>
        {step.tip ? <p class="fr-tour-tip">{step.tip}</p> : null}
        <div class="fr-tour-foot">
          <span class="fr-tour-dots" aria-hidden="true">
            {TOUR_STEPS.map((_, i) => (
              <span key={i} class={i === index ? "on" : i < index ? "past" : ""} />
            ))}
          </span>
          {index > 0 ? (
            <button type="button" class="w-button ghost" onClick={back}>
              Back
            </button>
          ) : null}
          <button ref={next} type="button" class="w-button primary" onClick={forward}>
            {last ? "Done" : "Next"}
          </button>
        </div>
      </div>
    </div>
  );
}
