import { defineConfig } from "vitest/config";

// Page logic and components run under one fixed zone and locale, so tables of dates and
// times mean the same on every machine.
process.env.TZ = "Europe/Berlin";

export default defineConfig({
  esbuild: { jsx: "automatic", jsxImportSource: "preact" },
  test: {
    include: ["tests/unit/**/*.test.{ts,tsx}"],
    environment: "happy-dom",
    passWithNoTests: true,
    env: { TZ: "Europe/Berlin", LANG: "en_US.UTF-8" },
  },
});
