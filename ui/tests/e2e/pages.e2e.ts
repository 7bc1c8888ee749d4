import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { distDir, type PageName, useBrowser } from "./support/harness";

const e2e = useBrowser();

describe("built pages", () => {
  // The harness serves each page with the program's policy and fails a test on any
  // page error (a blocked script or style is one) or any address outside the page's
  // own origin.
  it.each(["main", "notify", "timer"] as PageName[])("%s loads within the content security policy", async (name) => {
    const s = await e2e.open(name);
    await s.page.waitForLoadState("networkidle");
    expect(await s.page.locator("#root").count()).toBe(1);
    // The pop-up and the timer float over the desktop: nothing behind their content.
    const backdrop = await s.page.evaluate(() =>
      [document.documentElement, document.body].map((e) => getComputedStyle(e).backgroundColor),
    );
    if (name !== "main") expect(backdrop).toEqual(["rgba(0, 0, 0, 0)", "rgba(0, 0, 0, 0)"]);
  });

  it("carry no inline script or style and name no other origin", () => {
    for (const page of ["index.html", "notify.html", "timer.html"]) {
      const html = readFileSync(join(distDir(), page), "utf8");
      expect(html, page).not.toMatch(/<script(?![^>]*\bsrc=)[^>]*>/);
      expect(html, page).not.toMatch(/<style|\sstyle=|\son[a-z]+=/);
      expect(html, page).not.toMatch(/(src|href)="(https?:)?\/\//);
    }
    const css = readdirSync(join(distDir(), "assets")).filter((f) => f.endsWith(".css"));
    for (const file of css) expect(readFileSync(join(distDir(), "assets", file), "utf8"), file).not.toMatch(/url\((["']?)(https?:)?\/\//);
  });
});
