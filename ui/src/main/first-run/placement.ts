// Where the tour's spotlight ring and card go, given the target's box and the window.

export interface Rect {
  x: number;
  y: number;
  w: number;
  h: number;
}

interface Size {
  w: number;
  h: number;
}

const RING_PAD = 8;
const CARD_GAP = 16;
const EDGE = 16;
const ARROW_INSET = 28;
const CARD_MAX_WIDTH = 360;

type Side = "below" | "above" | "right" | "left" | "middle";

interface Placement {
  side: Side;
  x: number;
  y: number;
  // Where the arrow points, from the card's left edge; null without an arrow.
  arrowX: number | null;
}

export function cardWidth(windowWidth: number): number {
  return Math.min(CARD_MAX_WIDTH, windowWidth - 2 * EDGE);
}

export function ring(target: Rect): Rect {
  return { x: target.x - RING_PAD, y: target.y - RING_PAD, w: target.w + 2 * RING_PAD, h: target.h + 2 * RING_PAD };
}

const clamp = (v: number, lo: number, hi: number) => Math.max(lo, Math.min(v, Math.max(lo, hi)));

function overlap(a: Rect, b: Rect): number {
  const w = Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x);
  const h = Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

function middle(card: Size, win: Size): Placement {
  return { side: "middle", x: (win.w - card.w) / 2, y: (win.h - card.h) / 2, arrowX: null };
}

// Tries below, above, right and left of the spotlight, each kept inside the window; the
// place that covers the spotlight least wins, the sides losing a tie to below and above.
// When every place covers some of it, the card sits in the middle.
export function placeCard(spot: Rect | null, card: Size, win: Size): Placement {
  if (!spot) return middle(card, win);
  const maxX = win.w - EDGE - card.w;
  const maxY = win.h - EDGE - card.h;
  const centreX = clamp(spot.x + spot.w / 2 - card.w / 2, EDGE, maxX);
  const centreY = clamp(spot.y + spot.h / 2 - card.h / 2, EDGE, maxY);
  const places: { side: Side; x: number; y: number; penalty: number }[] = [
    { side: "below", x: centreX, y: clamp(spot.y + spot.h + CARD_GAP, EDGE, maxY), penalty: 0 },
    { side: "above", x: centreX, y: clamp(spot.y - CARD_GAP - card.h, EDGE, maxY), penalty: 0 },
    { side: "right", x: clamp(spot.x + spot.w + CARD_GAP, EDGE, maxX), y: centreY, penalty: 1 },
    { side: "left", x: clamp(spot.x - CARD_GAP - card.w, EDGE, maxX), y: centreY, penalty: 1 },
  ];
  let best = places[0];
  let bestCover = Infinity;
  let bestScore = Infinity;
  for (const p of places) {
    const cover = overlap({ x: p.x, y: p.y, w: card.w, h: card.h }, spot);
    const score = cover + p.penalty;
    if (score < bestScore) {
      best = p;
      bestScore = score;
      bestCover = cover;
    }
  }
  if (bestCover > 0) return middle(card, win);
  const arrowX =
    best.side === "below" || best.side === "above"
      ? clamp(spot.x + spot.w / 2 - best.x, ARROW_INSET, card.w - ARROW_INSET)
      : null;
  return { side: best.side, x: best.x, y: best.y, arrowX };
}
