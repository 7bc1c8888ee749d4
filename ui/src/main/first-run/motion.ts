// The letters' motion: folding a letter, flying a small envelope to the logo and the
// logo's squash. Nothing moves for a person who asked for reduced motion.
import envelopePicture from "../../../pictures/src/envelope.svg?inline";
import { reducedMotion } from "../../shared/theme";
import { flightFrames, type Point } from "./flight";

export const ENVELOPE_PICTURE = envelopePicture;

const FOLD_MS = 380;
const FLY_HOME_DELAY_MS = 250;
const FLY_HOME_MS = 900;
const SQUASH_MS = 460;
export const FLY_IN_DELAY_MS = 500;
export const FLY_IN_MS = 2200;
export const GROW_MS = 620;

export function logoElement(): HTMLElement | null {
  return document.getElementById("brand-logo");
}

function centreOf(el: Element): Point {
  const r = el.getBoundingClientRect();
  return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
}

const ease = "cubic-bezier(.2, .8, .2, 1)";

// Folds a letter sheet in on itself; resolves when it is folded.
async function fold(sheet: HTMLElement): Promise<void> {
  const a = sheet.animate(
    [
      { transform: "perspective(900px) rotateX(0) scale(1)", opacity: 1 },
      { transform: "perspective(900px) rotateX(62deg) scale(0.72, 0.5)", opacity: 0.9, offset: 0.6 },
      { transform: "perspective(900px) rotateX(88deg) scale(0.3, 0.12)", opacity: 0 },
    ],
    { duration: FOLD_MS, easing: "cubic-bezier(.5, 0, .75, 0)", fill: "forwards" },
  );
  await a.finished.catch(() => undefined);
}

// Flies a small envelope from a point to the logo, then squashes the logo as it lands.
async function flyHome(from: Point): Promise<void> {
  const logo = logoElement();
  if (!logo) return;
  const to = centreOf(logo);
  const size = 34;
  const el = document.createElement("img");
  el.src = ENVELOPE_PICTURE;
  el.alt = "";
  el.className = "fr-flying-envelope";
  el.style.cssText = `left:${to.x - size / 2}px;top:${to.y - size / 2}px;width:${size}px;height:${size}px`;
  document.body.append(el);
  const frames = flightFrames(from, to, { bow: 0.35, turns: -0.6, scaleFrom: 1.9, scaleTo: 0.45 });
  const flight = el.animate(frames, { duration: FLY_HOME_MS, delay: FLY_HOME_DELAY_MS, easing: "linear", fill: "both" });
  await flight.finished.catch(() => undefined);
  el.remove();
  const squash = logo.animate(
    [
      { transform: "scale(1, 1)" },
      { transform: "scale(1.22, 0.78)", offset: 0.3 },
      { transform: "scale(0.92, 1.1)", offset: 0.6 },
      { transform: "scale(1, 1)" },
    ],
    { duration: SQUASH_MS, easing: ease },
  );
  await squash.finished.catch(() => undefined);
}

// Folds the sheet, runs `closed` (the letter leaves the page), and flies home.
export async function foldAway(sheet: HTMLElement | null, closed: () => void): Promise<void> {
  if (!sheet || reducedMotion()) {
    closed();
    return;
  }
  const from = centreOf(sheet);
  await fold(sheet);
  closed();
  await flyHome(from);
}
