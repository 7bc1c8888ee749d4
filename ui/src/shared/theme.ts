// Light, dark, or the desktop's preference followed while the page is open.
import { useLayoutEffect } from "preact/hooks";

type ResolvedTheme = "light" | "dark";

const fadeMs = 450;
let fadeTimer: ReturnType<typeof setTimeout> | undefined;

export function resolveTheme(setting: string | null | undefined, prefersDark: boolean): ResolvedTheme {
  if (setting === "light" || setting === "dark") return setting;
  return prefersDark ? "dark" : "light";
}

export function reducedMotion(): boolean {
  return typeof matchMedia === "function" && matchMedia("(prefers-reduced-motion: reduce)").matches;
}

// Sets the root's theme; the style sheet switches its colour variables on it. Only a
// real change fades, and only for people who have not asked for less motion.
export function setRootTheme(theme: ResolvedTheme): void {
  const root = document.documentElement;
  const previous = root.dataset.theme;
  if (previous === theme) return;
  root.dataset.theme = theme;
  if (!previous || reducedMotion()) return;
  root.classList.add("theme-fade");
  clearTimeout(fadeTimer);
  fadeTimer = setTimeout(() => root.classList.remove("theme-fade"), fadeMs);
}

// Applies a theme setting and, for "system", keeps following the desktop. Returns the
// function that stops following.
export function applyTheme(setting: string | null | undefined): () => void {
  const query = typeof matchMedia === "function" ? matchMedia("(prefers-color-scheme: dark)") : null;
  const apply = () => setRootTheme(resolveTheme(setting, query?.matches ?? false));
  apply();
  if (!query || setting === "light" || setting === "dark") return () => {};
  query.addEventListener("change", apply);
  return () => query.removeEventListener("change", apply);
}

// Applies the theme before the page is painted, so it never flashes the other one.
export function useTheme(setting: string | null | undefined): void {
  useLayoutEffect(() => applyTheme(setting), [setting]);
}
