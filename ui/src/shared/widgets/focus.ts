// Keyboard focus inside a dialog: what can take it, and where Tab goes from the edges.

const focusableSelector = [
  "a[href]",
  "button:not([disabled])",
  "input:not([disabled]):not([type=hidden])",
  "select:not([disabled])",
  "textarea:not([disabled])",
  "[tabindex]:not([tabindex='-1'])",
].join(",");

export function focusables(root: HTMLElement): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(focusableSelector)].filter(
    (el) => el.tabIndex >= 0 && !el.closest("[inert]") && el.getClientRects().length > 0,
  );
}

// Where focus goes on Tab (or Shift+Tab) so it cycles inside; null leaves it to the browser.
export function wrapTarget(items: readonly HTMLElement[], active: Element | null, back: boolean): HTMLElement | null {
  if (items.length === 0) return null;
  const first = items[0];
  const last = items[items.length - 1];
  const i = active ? items.indexOf(active as HTMLElement) : -1;
  if (i === -1) return back ? last : first;
  if (back && i === 0) return last;
  if (!back && i === items.length - 1) return first;
  return null;
}
