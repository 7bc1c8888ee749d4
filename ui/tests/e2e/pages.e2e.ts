import { describe, expect, it } from "vitest";
import { type PageName, useBrowser } from "./support/harness";

const e2e = useBrowser();

describe("built pages", () => {
  // The harness serves each page with the program's policy and fails a test on any
  // page error (a blocked inline script or style is one) or any address outside the
  // page's own origin.
  it.each(["main", "notify", "timer"] as PageName[])("%s loads within the content security policy", async (name) => {
    const s = await e2e.open(name);
    await s.page.waitForLoadState("networkidle");
    expect(await s.page.locator("#root").count()).toBe(1);
  });
});
