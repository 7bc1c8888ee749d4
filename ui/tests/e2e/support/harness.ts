// Page tests against the built pages and the real native side. Each test opens a page
// on a fake origin served from the page build, with `window.ilvane` relayed to its own
// `ilvane-dispatch` process on a fresh data folder; the driver's event lines reach the
// page's listeners as the program's events would.
//
//   const e2e = useBrowser();
//   it("…", async () => {
//     const s = await e2e.open("notify");
//     await s.command("save_reminder", { input: … });
//     await s.clock(s.now + 120); await s.pass();
//     await s.shot("one-card");
//   });
//
// Paths come from the environment that CTest sets: ILVANE_DISPATCH (the driver),
// ILVANE_UI_DIST (the built pages), ILVANE_UI_SHOTS (screenshots), ILVANE_CHROMIUM.
import { AxeBuilder } from "@axe-core/playwright";
import { type ChildProcessWithoutNullStreams, spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve } from "node:path";
import { createInterface } from "node:readline";
import { type Browser, type BrowserContext, chromium, type Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, expect } from "vitest";
import type { CommandArgs, CommandName, ReplyOf } from "../../../src/shared/api";

const uiDir = resolve(import.meta.dirname, "../../..");
const env = (name: string, fallback: string) => process.env[name] || fallback;
const driverPath = () => env("ILVANE_DISPATCH", join(uiDir, "../build/tools/dispatch/ilvane-dispatch"));
export const distDir = () => env("ILVANE_UI_DIST", join(uiDir, "../build/src/ui-dist"));
const shotsDir = () => env("ILVANE_UI_SHOTS", join(uiDir, "../build/ui-shots"));

// The pages' zone and locale, shared by the driver and the browser.
export const zone = "Europe/Berlin";
export const locale = "en-US";
// Thursday 17 December 2026, 09:00 in Berlin: a working day, inside working hours.
export const startTime = Date.UTC(2026, 11, 17, 8, 0, 0) / 1000;

const origin = "http://ilvane.test";

// The program's own policy, read from its source so the tests hold the pages to it.
function contentSecurityPolicy(): string {
  const source = readFileSync(join(uiDir, "../config/app_config.cpp"), "utf8");
  const block = source.slice(source.indexOf("kDirectives[] = {"), source.indexOf("};", source.indexOf("kDirectives[] = {")));
  return [...block.matchAll(/"([^"]+)"/g)].map((m) => m[1]).join("; ");
}

const types: Record<string, string> = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".css": "text/css",
  ".woff2": "font/woff2",
  ".webp": "image/webp",
  ".svg": "image/svg+xml",
  ".png": "image/png",
};

export type PageName = "main" | "notify" | "timer";
export type EventLine = { event: string; target: string; payload: unknown };
type Reply = { ok: true; value: unknown } | { ok: false; error: string };

// One driver process: requests go one at a time; each reply comes after the lines of
// the events that request caused.
export class Driver {
  readonly dataDir: string;
  private readonly proc: ChildProcessWithoutNullStreams;
  private readonly lines: AsyncIterator<string>;
  private queue: Promise<unknown> = Promise.resolve();
  private stderr = "";

  constructor(now: number) {
    this.dataDir = mkdtempSync(join(tmpdir(), "ilvane-e2e-"));
    const home = join(this.dataDir, "home");
    mkdirSync(home);
    this.proc = spawn(driverPath(), ["--data-dir", join(this.dataDir, "data"), "--now", String(now)], {
      env: { PATH: process.env.PATH ?? "", TZ: zone, LANG: "en_US.UTF-8", HOME: home, XDG_CONFIG_HOME: join(home, ".config") },
    });
    this.proc.stderr.on("data", (d) => (this.stderr += String(d)));
    this.lines = createInterface({ input: this.proc.stdout })[Symbol.asyncIterator]();
  }

  request(req: object): Promise<{ reply: Reply; events: EventLine[] }> {
    const run = async () => {
      this.proc.stdin.write(JSON.stringify(req) + "\n");
      const events: EventLine[] = [];
      for (;;) {
        const next = await this.lines.next();
        if (next.done) throw new Error(`ilvane-dispatch ended early: ${this.stderr}`);
        const line = JSON.parse(next.value);
        if ("event" in line) events.push(line);
        else return { reply: line as Reply, events };
      }
    };
    const result = this.queue.then(run, run);
    this.queue = result.catch(() => undefined);
    return result;
  }

  // Ends the input; the driver runs its exit clean-up and must end with status 0.
  async close(): Promise<number | null> {
    const ended = new Promise<number | null>((done) => this.proc.once("exit", (code) => done(code)));
    this.proc.stdin.end();
    const code = this.proc.exitCode ?? (await ended);
    rmSync(this.dataDir, { recursive: true, force: true });
    return code;
  }
}

export interface OpenOptions {
  now?: number;
  // The browser's colour-scheme preference (what "system" follows).
  colorScheme?: "light" | "dark";
  reducedMotion?: boolean;
  // The main page on a fresh data folder greets the person first (welcome letter, usage
  // question, tour). Tests of other screens start past that unless they ask for it.
  firstRun?: boolean;
  viewport?: { width: number; height: number };
  // Runs on the driver before the page loads (settings, reminders, a focus phase…).
  before?: (s: Session) => Promise<unknown>;
}

const viewports: Record<PageName, { width: number; height: number }> = {
  main: { width: 1120, height: 740 },
  notify: { width: 356, height: 720 },
  timer: { width: 232, height: 60 },
};

export class Session {
  readonly invocations: { command: string; args: Record<string, unknown> }[] = [];
  readonly events: EventLine[] = [];
  readonly shellCalls: string[] = [];
  // Page errors and console errors, and addresses the page tried outside its origin.
  readonly errors: string[] = [];
  readonly outside: string[] = [];
  page!: Page;
  now: number;

  constructor(
    readonly name: PageName,
    readonly driver: Driver,
    readonly context: BrowserContext,
    now: number,
  ) {
    this.now = now;
  }

  // Runs a request on the driver and hands its events to the page.
  private async run(req: object): Promise<unknown> {
    const { reply, events } = await this.driver.request(req);
    await this.deliver(events);
    if (!reply.ok) throw new Error(reply.error);
    return reply.value;
  }

  async deliver(events: EventLine[]) {
    for (const e of events) {
      this.events.push(e);
      if (!this.page || (e.target !== "all" && e.target !== this.name)) continue;
      await this.page
        .evaluate(([name, payload]) => (window as unknown as { __ilvaneEmit(n: unknown, p: unknown): void }).__ilvaneEmit(name, payload), [
          e.event,
          e.payload,
        ] as const)
        .catch(() => undefined);
    }
  }

  // A command run as the test, not as the page (the page's own calls are in invocations),
  // with the arguments and reply of the pages' command table.
  command<C extends CommandName>(name: C, ...args: CommandArgs<C>): Promise<ReplyOf<C>> {
    return this.run({ cmd: name, args: args[0] ?? {} }) as Promise<ReplyOf<C>>;
  }

  // Moves the driver's clock and the page's clock to the same instant (Unix seconds);
  // the driver runs the delayed tasks that came due.
  async clock(seconds: number) {
    await this.run({ clock: seconds });
    this.now = seconds;
    await this.page?.clock.setSystemTime(seconds * 1000);
  }

  // A manual clock change: the wall clock moves, the monotonic clock stays.
  async jump(seconds: number) {
    await this.run({ jump: seconds });
    this.now = seconds;
    await this.page?.clock.setSystemTime(seconds * 1000);
  }

  // One scheduler pass, as the scheduler thread would run it.
  pass(): Promise<unknown> {
    return this.run({ pass: true });
  }

  // Sets the theme setting and waits until the page has applied it.
  async theme(theme: "light" | "dark") {
    const settings = await this.command("get_settings");
    await this.command("update_settings", { settings: { ...settings, theme } });
    await this.page.locator(`html[data-theme="${theme}"]`).waitFor({ state: "attached" });
  }

  // Lets the page's own timers run for `ms` of its time at once and its frames settle: a
  // check that something did not happen is made after the page had its chance, however
  // slow the machine.
  async idle(ms: number) {
    await this.page.clock.runFor(ms);
    await this.settled();
  }

  // Stops the page's clock where it stands until `release`: its timers wait and its wall
  // clock holds, so what lives a few seconds of the page's time (a toast) cannot run out
  // while a busy machine works through a series of clicks. Frames wait too: release
  // before `settled` or `shot`.
  async hold() {
    // The clock runs on while the request travels; a pause at an instant it has already
    // passed is refused but has stopped it, so the second try holds it where it stopped.
    const pause = async () => this.page.clock.pauseAt(await this.page.evaluate(() => Date.now()));
    await pause().catch((e: unknown) => {
      if (!String(e).includes("past")) throw e;
      return pause();
    });
  }

  async release() {
    await this.page.clock.resume();
  }

  // Waits until the page has drawn two frames and every running animation that ends
  // has ended.
  async settled() {
    await this.page.evaluate(async () => {
      await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
      const ending = document
        .getAnimations()
        .filter((a) => a.playState === "running" && a.effect?.getComputedTiming().iterations !== Infinity);
      await Promise.all(ending.map((a) => a.finished.catch(() => undefined)));
    });
  }

  // Waits until the page has a listener for the event, so that an event the test sends
  // cannot reach a page that has not subscribed yet and be lost.
  async listening(event: string) {
    await expect
      .poll(() => this.page.evaluate((name) => (window as unknown as { __ilvaneListening(n: string): boolean }).__ilvaneListening(name), event))
      .toBe(true);
  }

  // Calls the page made to one command.
  calls(command: string) {
    return this.invocations.filter((i) => i.command === command);
  }

  // A screenshot into <shots>/<page>-<state>-<theme>.png, and an accessibility check of
  // the same state: no serious or critical violation.
  // The pop-up and the timer are transparent windows: their shots get a plain desktop
  // behind them, light or dark with the theme.
  async shot(state: string, options: { clip?: string } = {}) {
    await this.settled();
    const theme = (await this.page.getAttribute("html", "data-theme")) ?? "none";
    mkdirSync(shotsDir(), { recursive: true });
    const path = join(shotsDir(), `${this.name}-${state}-${theme}.png`);
    const target = options.clip ? this.page.locator(options.clip) : this.page;
    const desktop = this.name === "main" ? null : theme === "dark" ? "#25272f" : "#d9dde5";
    const root = this.page.locator("html");
    if (desktop) await root.evaluate((el, color) => el.style.setProperty("background", color), desktop);
    await target.screenshot({ path, animations: "disabled" });
    if (desktop) await root.evaluate((el) => el.style.removeProperty("background"));
    await this.axe();
    return path;
  }

  async axe() {
    const results = await new AxeBuilder({ page: this.page }).analyze();
    const bad = results.violations.filter((v) => v.impact === "serious" || v.impact === "critical");
    expect(bad.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(" ")).join(", ")})`)).toEqual([]);
  }
}

async function openSession(browser: Browser, name: PageName, options: OpenOptions): Promise<Session> {
  const now = options.now ?? startTime;
  const driver = new Driver(now);
  const context = await browser.newContext({
    viewport: options.viewport ?? viewports[name],
    locale,
    timezoneId: zone,
    colorScheme: options.colorScheme ?? "dark",
    reducedMotion: options.reducedMotion ? "reduce" : "no-preference",
    deviceScaleFactor: 2,
  });
  // Waits are on conditions; this ceiling only bounds how long a broken page is given.
  context.setDefaultTimeout(120_000);
  const s = new Session(name, driver, context, now);
  const policy = contentSecurityPolicy();
  const dist = distDir();
  await context.route(`${origin}/**`, async (route) => {
    const path = normalize(decodeURIComponent(new URL(route.request().url()).pathname));
    try {
      const body = readFileSync(join(dist, path));
      const type = types[extname(path)] ?? "application/octet-stream";
      await route.fulfill({ body, contentType: type, headers: type === "text/html" ? { "Content-Security-Policy": policy } : {} });
    } catch {
      await route.fulfill({ status: 404, body: "Not found" });
    }
  });
  // Nothing but the fake origin and data addresses: a remote address fails the test.
  await context.route((url) => !url.href.startsWith(origin) && url.protocol !== "data:", (route) => {
    s.outside.push(route.request().url());
    return route.abort();
  });

  await context.exposeBinding("__ilvaneRelay", async (_source, text: string) => {
    const { cmd, args } = JSON.parse(text) as { cmd: string; args: Record<string, unknown> };
    s.invocations.push({ command: cmd, args });
    const { reply, events } = await driver.request({ cmd, args });
    // The events reach the page after this answer, as the program's come through its
    // main loop after the reply.
    setTimeout(() => void s.deliver(events), 0);
    return JSON.stringify(reply);
  });
  await context.exposeBinding("__ilvaneShell", (_source, call: string) => {
    s.shellCalls.push(call);
  });
  await context.addInitScript(bridgeScript);
  await context.clock.install({ time: now * 1000 });

  if (name === "main" && !options.firstRun) await pastFirstRun(s);
  if (options.before) await options.before(s);
  s.page = await context.newPage();
  s.page.on("pageerror", (e) => s.errors.push(String(e)));
  s.page.on("console", (m) => {
    if (m.type() === "error") s.errors.push(m.text());
  });
  await s.page.goto(`${origin}/${name === "main" ? "index" : name}.html`);
  return s;
}

// The welcome letter read and the usage question answered, as after a reset of all data
// that a test does not mean to greet.
export async function pastWelcome(s: Session) {
  const settings = await s.command("get_settings");
  await s.command("update_settings", { settings: { ...settings, welcomeShown: true, usageChoice: "off" } });
}

// The welcome letter read, the usage question answered and the tour taken.
async function pastFirstRun(s: Session) {
  await pastWelcome(s);
  await s.context.addInitScript(() => {
    if (localStorage.getItem("ilvane-tour") === null) localStorage.setItem("ilvane-tour", "done");
  });
}

// The test bridge: the same surface as the program's, over the relay.
function bridgeScript() {
  type Fn = (payload: unknown) => void;
  const w = window as unknown as {
    __ilvaneRelay(text: string): Promise<string>;
    __ilvaneShell(call: string): Promise<void>;
  };
  const listeners = new Map<string, Set<Fn>>();
  const bridge = {
    async invoke(command: string, args?: Record<string, unknown>) {
      const reply = JSON.parse(await w.__ilvaneRelay(JSON.stringify({ cmd: String(command), args: args ?? {} })));
      if (reply.ok) return reply.value;
      throw new Error(reply.error);
    },
    listen(event: string, fn: Fn) {
      let set = listeners.get(event);
      if (!set) listeners.set(event, (set = new Set()));
      set.add(fn);
      return () => bridge.unlisten(event, fn);
    },
    unlisten(event: string, fn: Fn) {
      listeners.get(event)?.delete(fn);
    },
    startDrag: () => w.__ilvaneShell("start-drag"),
    popupMenu: async () => {
      await w.__ilvaneShell("popup-menu");
      return null;
    },
  };
  Object.defineProperty(window, "ilvane", { value: Object.freeze(bridge) });
  Object.defineProperty(window, "__ilvaneEmit", {
    value: (event: string, payload: unknown) => {
      for (const fn of [...(listeners.get(event) ?? [])]) fn(payload);
    },
  });
  Object.defineProperty(window, "__ilvaneListening", { value: (event: string) => (listeners.get(event)?.size ?? 0) > 0 });
}

// One browser per test file; each test gets its own context, page and driver, closed
// after it. A driver that does not end cleanly, a page error, or a request that left
// the fake origin fails the test.
export function useBrowser() {
  let browser: Browser;
  const open: Session[] = [];
  beforeAll(async () => {
    browser = await chromium.launch({
      executablePath: env("ILVANE_CHROMIUM", "/usr/bin/chromium"),
      args: ["--autoplay-policy=no-user-gesture-required", "--disable-gpu", "--font-render-hinting=none"],
    });
  });
  afterEach(async () => {
    const sessions = open.splice(0);
    for (const s of sessions) {
      await s.context.close();
      expect(await s.driver.close()).toBe(0);
      expect(s.outside).toEqual([]);
      expect(s.errors).toEqual([]);
    }
  });
  afterAll(async () => {
    await browser?.close();
  });
  return {
    async open(name: PageName, options: OpenOptions = {}) {
      const s = await openSession(browser, name, options);
      open.push(s);
      return s;
    },
  };
}
