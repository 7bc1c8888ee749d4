// The envelope under the logo while a letter waits. The first time it shows it flies in
// from below the window; then it wiggles now and then.
import { useEffect, useLayoutEffect, useRef, useState } from "preact/hooks";
import { flightFrames, type Point } from "./flight";
import { ENVELOPE_PICTURE, FLY_IN_DELAY_MS, FLY_IN_MS, logoElement } from "./motion";

const SIZE = 28;
// The share of the flight spent travelling; the rest is the settle.
const TRAVEL = 0.86;

function placeUnderLogo(): Point | null {
  const logo = logoElement();
  if (!logo) return null;
  const r = logo.getBoundingClientRect();
  return { x: r.left + r.width / 2 - SIZE / 2, y: r.bottom + 1 };
}

let flownThisPage = false;

export function Envelope(props: { reduced: boolean; onOpen: (from: Point) => void }) {
  const button = useRef<HTMLButtonElement>(null);
  const [at, setAt] = useState<Point | null>(placeUnderLogo);
  const [wiggle, setWiggle] = useState(false);

  useEffect(() => {
    const follow = () => setAt(placeUnderLogo());
    follow();
    window.addEventListener("resize", follow);
    return () => window.removeEventListener("resize", follow);
  }, []);

  useLayoutEffect(() => {
    const el = button.current;
    if (!el || !at) return;
    if (props.reduced) return;
    if (flownThisPage) {
      setWiggle(true);
      return;
    }
    flownThisPage = true;
    const to = { x: at.x + SIZE / 2, y: at.y + SIZE / 2 };
    const from = { x: to.x + Math.min(260, window.innerWidth / 3), y: window.innerHeight + 80 };
    const frames = flightFrames(from, to, { bow: -0.3, turns: 1.5, scaleFrom: 3.2, scaleTo: 1 }).map((f) => ({
      ...f,
      offset: f.offset * TRAVEL,
    }));
    const flight = el.animate(
      [
        ...frames,
        { offset: TRAVEL + (1 - TRAVEL) / 2, transform: "translate(0, -3px) rotate(-6deg) scale(1.12)" },
        { offset: 1, transform: "none" },
      ],
      { duration: FLY_IN_MS, delay: FLY_IN_DELAY_MS, easing: "linear", fill: "backwards" },
    );
    let live = true;
    void flight.finished.then(
      () => live && setWiggle(true),
      () => undefined,
    );
    return () => {
      live = false;
    };
    // It flies once, when the logo is first found; a later move (a resize) only moves it.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [at !== null]);

  if (!at) return null;
  return (
    <button
      ref={button}
      type="button"
      class={`fr-envelope${wiggle ? " wiggle" : ""}`}
      style={{ left: `${at.x}px`, top: `${at.y}px`, width: `${SIZE}px`, height: `${SIZE}px` }}
      aria-label="A message from Ilvane. Open the letter."
      title="A message from Ilvane"
      onClick={() => {
        const r = button.current!.getBoundingClientRect();
        props.onOpen({ x: r.left + r.width / 2, y: r.top + r.height / 2 });
      }}
    >
      <img src={ENVELOPE_PICTURE} alt="" draggable={false} />
      <span class="fr-envelope-dot" aria-hidden="true" />
    </button>
  );
}
