import { defineConfig } from "vitest/config";

// Page behaviour in Chromium against the built pages and the real native side (see
// tests/e2e/support/harness.ts). One browser per file, files in parallel.
export default defineConfig({
  test: {
    include: ["tests/e2e/**/*.e2e.ts"],
    environment: "node",
    pool: "forks",
    fileParallelism: true,
    maxWorkers: 3,
    testTimeout: 30_000,
    hookTimeout: 60_000,
    env: { TZ: "Europe/Berlin", LANG: "en_US.UTF-8" },
  },
});
