// The envelope's flights: a curved path as keyframes, from one point to another,
// turning and changing size on the way.

export interface Point {
  x: number;
  y: number;
}

interface FlightFrame {
  [property: string]: string | number | undefined;
  offset: number;
  transform: string;
  opacity?: number;
}

export const FLIGHT_POINTS = 49;

interface FlightShape {
  // How far the curve bows sideways, as a share of the distance.
  bow: number;
  turns: number;
  scaleFrom: number;
  scaleTo: number;
}

// Keyframes that move an element drawn at `to` so it starts at `from` and arrives at
// `to` along a quadratic curve, with an ease-out spacing of the points.
export function flightFrames(from: Point, to: Point, shape: FlightShape, points = FLIGHT_POINTS): FlightFrame[] {
  const dx = to.x - from.x;
  const dy = to.y - from.y;
  const control = { x: from.x + dx / 2 - dy * shape.bow, y: from.y + dy / 2 + dx * shape.bow };
  const frames: FlightFrame[] = [];
  for (let i = 0; i < points; i++) {
    const offset = i / (points - 1);
    const t = 1 - (1 - offset) ** 3;
    const x = (1 - t) ** 2 * from.x + 2 * (1 - t) * t * control.x + t ** 2 * to.x;
    const y = (1 - t) ** 2 * from.y + 2 * (1 - t) * t * control.y + t ** 2 * to.y;
    const turn = (1 - t) * shape.turns * 360;
    const scale = shape.scaleFrom + (shape.scaleTo - shape.scaleFrom) * t;
    frames.push({
      offset,
      transform: `translate(${(x - to.x).toFixed(2)}px, ${(y - to.y).toFixed(2)}px) rotate(${turn.toFixed(1)}deg) scale(${scale.toFixed(3)})`,
    });
  }
  return frames;
}
