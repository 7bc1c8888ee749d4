import { defineConfig } from "vite";

// Pages, page by page, load only what they draw: every page shares "colors" (the
// user-interface runtime, the command wrappers, the palette, the picture table, the
// formatters and the base styles); the pop-up and the main page share "chime" (line
// icons, the notification card and its sound); the timer and the main page share
// "play" (the timer's own few line icons).
const colors = /\/src\/shared\/(records|api|events|errors|palette|pictures|picture|theme|format|tokens)\.(ts|tsx|css)$/;
const chime = /\/src\/shared\/(icons|icon-names|chime)\.(ts|tsx)$|\/src\/shared\/card\//;
const playIcons = /\/lucide-preact\/dist\/esm\/icons\/(play|pause|grip-vertical|square)\.mjs$/;

function chunkOf(id: string): string | undefined {
  if (id.includes("/node_modules/preact/")) return "colors";
  if (playIcons.test(id)) return "play";
  if (id.includes("/node_modules/lucide-preact/dist/esm/icons/")) return "chime";
  // The icon set's small drawing runtime goes with the shared runtime, so the timer
  // draws its icons without loading the card.
  if (id.includes("/node_modules/lucide-preact/")) return "colors";
  if (id.includes("/node_modules/@fontsource-variable/")) return "colors";
  if (colors.test(id) || id.includes("/pictures/webp/")) return "colors";
  if (chime.test(id)) return "chime";
  return undefined;
}

// Three pages, embedded into the program after the build. Names carry a content hash so
// pages and their assets only have to agree within one build.
export default defineConfig({
  esbuild: { jsx: "automatic", jsxImportSource: "preact" },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    target: "es2022",
    // WebKitGTK supports module preloading natively; the polyfill would add nothing.
    modulePreload: { polyfill: false },
    // Every picture is a file or, for the four named ones, a data address chosen in the
    // picture table; nothing else is inlined.
    assetsInlineLimit: 0,
    rollupOptions: {
      input: { main: "index.html", notify: "notify.html", timer: "timer.html" },
      output: {
        entryFileNames: "assets/[name]-[hash].js",
        chunkFileNames: "assets/[name]-[hash].js",
        assetFileNames: "assets/[name]-[hash][extname]",
        manualChunks: chunkOf,
      },
    },
  },
  server: { host: "127.0.0.1", port: 1420, strictPort: true },
});
