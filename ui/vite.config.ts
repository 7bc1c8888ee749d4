import { defineConfig } from "vite";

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
    rollupOptions: {
      input: { main: "index.html", notify: "notify.html", timer: "timer.html" },
      output: {
        entryFileNames: "assets/[name]-[hash].js",
        chunkFileNames: "assets/[name]-[hash].js",
        assetFileNames: "assets/[name]-[hash][extname]",
        // The user-interface library's runtime is shared by all three pages.
        manualChunks(id: string) {
          return id.includes("/node_modules/preact/") ? "colors" : undefined;
        },
      },
    },
  },
  server: { host: "127.0.0.1", port: 1420, strictPort: true },
});
