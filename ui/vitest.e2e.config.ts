import { defineConfig } from "vitest/config";

// Page behaviour in Chromium against the built pages and the real native side (see
// tests/e2e/support/harness.ts). One browser per file, files in parallel.
// Every wait is on a condition; the ceilings below only decide how long a broken page
// is given, and are wide so that a machine busy with other builds fails nothing.
export default defineConfig({
  test: {
    include: ["tests/e2e/**/*.e2e.ts"],
    environment: "node",
    pool: "forks",
    fileParallelism: true,
    maxWorkers: 3,
    testTimeout: 180_000,
    hookTimeout: 120_000,
    expect: { poll: { timeout: 30_000 } },
    env: { TZ: "Europe/Berlin", LANG: "en_US.UTF-8" },
  },
});
