// The illustrations and 3D icons by name. A picture that is not in the folder yet is
// simply absent: callers draw nothing rather than a broken image.

export const pictureNames = [
  "all-done",
  "browse-ideas",
  "cant-start",
  "favourites-empty",
  "first-launch",
  "focus-long-break",
  "focus-paused",
  "focus-ready",
  "focus-running",
  "focus-short-break",
  "none-on",
  "nothing-done",
  "nothing-planned",
  "nothing-scheduled",
  "search-empty",
  "status-missed",
  "status-none-done",
  "status-paused",
  "status-quiet",
  "status-use-again",
  "type-empty",
  "icon-bell",
  "icon-coffee",
  "icon-droplet",
  "icon-eye",
  "icon-footprints",
  "icon-heart",
  "icon-leaf",
  "icon-person-standing",
  "icon-phone",
  "icon-receipt",
  "icon-sparkles",
  "icon-target",
  "icon-utensils",
] as const;

export type PictureName = (typeof pictureNames)[number];

// Four are small enough to travel inside the script as data addresses.
const inlined = import.meta.glob<string>(
  "../../pictures/webp/{icon-receipt,icon-sparkles,status-none-done,status-paused}.webp",
  { eager: true, query: "?inline", import: "default" },
);
const files = import.meta.glob<string>(
  ["../../pictures/webp/*.webp", "!../../pictures/webp/{icon-receipt,icon-sparkles,status-none-done,status-paused}.webp"],
  { eager: true, query: "?url", import: "default" },
);

const table = new Map<string, string>();
for (const [path, url] of Object.entries({ ...files, ...inlined })) {
  const name = path.slice(path.lastIndexOf("/") + 1, -".webp".length);
  if ((pictureNames as readonly string[]).includes(name)) table.set(name, url);
}

export function pictureUrl(name: PictureName): string | undefined {
  return table.get(name);
}

export function hasPicture(name: string): name is PictureName {
  return table.has(name);
}
