// The main page's store, reached from a test the way a screen reaches it: its editor
// opener and operations. Found by walking the page's component tree from the root to the
// provider that hands the store to the screens.
import type { Page } from "playwright-core";

export async function exposeStore(page: Page): Promise<void> {
  await page.waitForFunction(() => {
    type Node = { props?: { value?: { openEditor?: unknown } }; __k?: (Node | null)[] | null };
    const seen = new Set<Node>();
    const find = (n: Node | null | undefined): unknown => {
      if (!n || seen.has(n)) return undefined;
      seen.add(n);
      if (n.props?.value && typeof n.props.value.openEditor === "function") return n.props.value;
      for (const c of n.__k ?? []) {
        const hit = find(c);
        if (hit) return hit;
      }
      return undefined;
    };
    const store = find((document.getElementById("root") as unknown as { __k?: Node }).__k);
    if (store) (window as unknown as { __store: unknown }).__store = store;
    return Boolean(store);
  });
}
