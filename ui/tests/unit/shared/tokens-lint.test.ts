// @vitest-environment node
// The lint that keeps styles on the tokens, run through the pages' own ESLint config so a
// change to which files it covers shows here, not as a lint that quietly checks nothing.
import { ESLint } from "eslint";
import { fileURLToPath } from "node:url";
import { beforeAll, describe, expect, it } from "vitest";

const ui = fileURLToPath(new URL("../../..", import.meta.url));
const eslint = new ESLint({ cwd: ui });

async function problems(file: string, code: string) {
  const [result] = await eslint.lintText(code, { filePath: `${ui}/src/${file}` });
  return result.messages.map((m) => `${m.line}: ${m.message}`);
}

describe("styles drawn from the tokens", () => {
  // The first lint loads the config and its parsers, seconds on a busy machine; the
  // cases themselves are quick once it has.
  beforeAll(() => problems("shared/tokens.css", ""), 120_000);

  it.each([
    ["a hex colour", "a { color: #6c47ff; }", ["1: colour #6c47ff is written only in shared/tokens.css: use or add a token there"]],
    ["a hex colour inside a mix", "a { background: color-mix(in srgb, #fff 50%, var(--card)); }", ["1: colour #fff is written only in shared/tokens.css: use or add a token there"]],
    ["a hex colour in a custom property", "a { --tint: #000; }", ["1: colour #000 is written only in shared/tokens.css: use or add a token there"]],
    ["a pixel font size", "a { font-size: 13px; }", ["1: font-size: 13px is not a type token (var(--t-N))"]],
    ["a rem font size", "a { font-size: 0.8rem; }", ["1: font-size: 0.8rem is not a type token (var(--t-N))"]],
    ["a pixel padding among tokens", "a { padding: var(--s-2) 12px; }", ["1: padding: 12px is not a spacing token (var(--s-N))"]],
    ["a negative margin", "a { margin-top: -3px; }", ["1: margin-top: -3px is not a spacing token (var(--s-N))"]],
    ["a pixel gap", "a { row-gap: 6px; }", ["1: row-gap: 6px is not a spacing token (var(--s-N))"]],
    ["tokens, hairlines and relative sizes", "a { padding: var(--s-2) 1px 0; margin: calc(var(--s-4) * -1) -1px; gap: 0.5em; font-size: var(--t-3); color: var(--ink); }", []],
    ["a literal that says why", "a {\n  /* eslint-disable-next-line pages/tokens -- the native side shares it */\n  padding: 18px;\n}", []],
    ["lengths that are not spacing", "a { width: 356px; border: 1px solid var(--card-3); top: 3px; }", []],
  ])("%s", async (_, code, expected) => {
    expect(await problems("main/screens/example.css", code)).toEqual(expected);
  });

  it("lets the tokens file write its colours and lengths", async () => {
    expect(await problems("shared/tokens.css", ":root { --violet: #6c47ff; --s-2: 4px; } a { font-size: 13px; }")).toEqual([]);
  });

  it("keeps hex colours out of the components, but not out of the card palette", async () => {
    const code = 'export const tint = "#6c47ff";\n';
    expect(await problems("main/frame/Example.tsx", code)).toEqual(["1: A colour is written only in shared/tokens.css."]);
    expect(await problems("shared/palette.ts", code)).toEqual([]);
  });
});
