// The icon names a reminder or type may carry (also the order of the type editor's
// choice), and which drawing a name gets.
import { hasPicture, type PictureName } from "./pictures";

export const iconNames = [
  "person-standing",
  "droplet",
  "utensils",
  "leaf",
  "target",
  "heart",
  "sparkles",
  "bell",
  "coffee",
  "eye",
  "footprints",
  "brain",
  "wind",
  "armchair",
  "dumbbell",
  "pill",
  "moon",
  "sun",
  "sunrise",
  "phone",
  "receipt",
  "book",
  "music",
  "sprout",
  "briefcase",
  "graduation-cap",
  "shopping-bag",
  "gift",
  "dog",
  "car",
] as const;

export type IconName = (typeof iconNames)[number];

type IconChoice = { picture: PictureName } | { line: IconName };

const known = new Set<string>(iconNames);

// A wanted picture is the 3D icon of that name when there is one; otherwise, and when
// no picture is wanted, the line icon of that name, or the bell for a name we lack.
export function iconChoice(
  name: string | null | undefined,
  picture: boolean,
  pictureExists: (name: string) => name is PictureName = hasPicture,
): IconChoice {
  const wanted = name || "bell";
  const named = `icon-${wanted}`;
  if (picture && pictureExists(named)) return { picture: named };
  return { line: known.has(wanted) ? (wanted as IconName) : "bell" };
}
