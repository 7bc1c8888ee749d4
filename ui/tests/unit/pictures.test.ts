// The page build embeds the committed WebP pictures as they are, so an SVG edited without
// rerunning ui/pictures/render.sh would ship the old drawing. Git keeps no file times: the
// manifest's content hashes are how we tell.
import { createHash } from "node:crypto";
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

const dir = join(dirname(fileURLToPath(import.meta.url)), "../../pictures");
const rerun = "out of date: run ui/pictures/render.sh and commit its outputs";

const pictureNames = [
  "all-done", "browse-ideas", "cant-start", "favourites-empty", "first-launch",
  "focus-long-break", "focus-paused", "focus-ready", "focus-running", "focus-short-break",
  "none-on", "nothing-done", "nothing-planned", "nothing-scheduled", "search-empty",
  "status-missed", "status-none-done", "status-paused", "status-quiet", "status-use-again",
  "type-empty",
  "icon-bell", "icon-coffee", "icon-droplet", "icon-eye", "icon-footprints", "icon-heart",
  "icon-leaf", "icon-person-standing", "icon-phone", "icon-receipt", "icon-sparkles",
  "icon-target", "icon-utensils",
];
// Inlined as SVG by the pages; no WebP is made for them.
const inlineNames = ["envelope", "logo"];

interface Entry { source: string; webp: string; width: number; height: number }
interface Manifest { generator: string; pictures: Record<string, Entry> }

const manifest = JSON.parse(readFileSync(join(dir, "webp/manifest.json"), "utf8")) as Manifest;
const sha256 = (path: string) => createHash("sha256").update(readFileSync(path)).digest("hex");

/** Canvas size from a WebP header (lossy, lossless or extended), or null when it is not one. */
function webpSize(b: Buffer): { width: number; height: number } | null {
  if (b.length < 30 || b.toString("ascii", 0, 4) !== "RIFF" || b.toString("ascii", 8, 12) !== "WEBP") return null;
  switch (b.toString("ascii", 12, 16)) {
    case "VP8X":
      return { width: 1 + b.readUIntLE(24, 3), height: 1 + b.readUIntLE(27, 3) };
    case "VP8L": {
      const bits = b.readUInt32LE(21);
      return { width: 1 + (bits & 0x3fff), height: 1 + ((bits >>> 14) & 0x3fff) };
    }
    case "VP8 ":
      return { width: b.readUInt16LE(26) & 0x3fff, height: b.readUInt16LE(28) & 0x3fff };
    default:
      return null;
  }
}

describe("pictures", () => {
  it("has a source for every picture the pages name and nothing else", () => {
    const sources = readdirSync(join(dir, "src")).filter((f) => f.endsWith(".svg")).map((f) => f.slice(0, -4));
    expect(sources.sort()).toEqual([...pictureNames, ...inlineNames].sort());
    expect(Object.keys(manifest.pictures).sort()).toEqual([...pictureNames].sort());
  });

  it("was rendered by the current generator", () => {
    expect(sha256(join(dir, "render.sh")), rerun).toBe(manifest.generator);
  });

  it.each(pictureNames)("%s.webp was rendered from the current source", (name) => {
    const entry = manifest.pictures[name];
    expect(entry, `${name} is not in the manifest: ${rerun}`).toBeDefined();
    expect(sha256(join(dir, "src", `${name}.svg`)), rerun).toBe(entry.source);
    const out = join(dir, "webp", `${name}.webp`);
    expect(existsSync(out), `${name}.webp is missing: ${rerun}`).toBe(true);
    expect(sha256(out), `${name}.webp was changed by hand: ${rerun}`).toBe(entry.webp);
    expect(webpSize(readFileSync(out))).toEqual({ width: entry.width, height: entry.height });
  });
});

describe("webpSize", () => {
  const riff = (chunk: string, body: number[]) => {
    const b = Buffer.alloc(40);
    b.write("RIFF", 0, "ascii");
    b.write("WEBP", 8, "ascii");
    b.write(chunk, 12, "ascii");
    body.forEach((v, i) => (b[20 + i] = v));
    return b;
  };
  it.each([
    // Extended: 24-bit sizes minus one at offsets 24 and 27 (300 x 240).
    ["VP8X", riff("VP8X", [0, 0, 0, 0, 0x2b, 0x01, 0, 0xef, 0, 0]), { width: 300, height: 240 }],
    // Lossless: signature 0x2f, then 14 bits each of size minus one (80 x 80).
    ["VP8L", riff("VP8L", [0x2f, 0x4f, 0xc0, 0x13, 0]), { width: 80, height: 80 }],
    // Lossy key frame: start code, then 14-bit sizes at offsets 26 and 28 (192 x 168).
    ["VP8", riff("VP8 ", [0, 0, 0, 0x9d, 0x01, 0x2a, 0xc0, 0, 0xa8, 0]), { width: 192, height: 168 }],
    ["PNG bytes", Buffer.from("\x89PNG\r\n\x1a\n".padEnd(40, "\0"), "latin1"), null],
  ])("reads the size of %s", (_kind, bytes, size) => {
    expect(webpSize(bytes)).toEqual(size);
  });
});
