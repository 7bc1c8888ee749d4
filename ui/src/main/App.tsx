// The main page: start from `bootstrap`, then the frame around the five screens.
import type { ComponentType } from "preact";
import { useEffect, useState } from "preact/hooks";
import { bootstrap } from "../shared/api";
import { Boundary } from "../shared/Boundary";
import { errorText, generalFailure } from "../shared/errors";
import { events, listen } from "../shared/events";
import { Picture } from "../shared/Picture";
import type { Boot } from "../shared/records";
import { useTheme } from "../shared/theme";
import { hashOf, type Route, routeFromHash, shortcutOf } from "./app-routes";
import { Editor } from "./editor/Editor";
import { FirstRun } from "./first-run/FirstRun";
import { Toasts } from "./frame/Toasts";
import { TopBar } from "./frame/TopBar";
import { FocusScreen } from "./screens/focus";
import { ProgressScreen } from "./screens/progress";
import { RemindersScreen } from "./screens/reminders";
import { SettingsScreen } from "./screens/settings";
import { TodayScreen } from "./screens/today";
import { MainStore, REFRESH_EVERY_MS, StoreContext, useStore, useStoreState } from "./store";
import { whileVisible } from "../shared/visible";

const screens: Record<Route, ComponentType> = {
  today: TodayScreen,
  reminders: RemindersScreen,
  focus: FocusScreen,
  progress: ProgressScreen,
  settings: SettingsScreen,
};

type Start = { phase: "starting" } | { phase: "failed"; text: string } | { phase: "ready"; store: MainStore };

export function App(props: { start?: () => Promise<Boot> }) {
  const [start, setStart] = useState<Start>({ phase: "starting" });
  useEffect(() => {
    let live = true;
    (props.start ?? bootstrap)().then(
      (boot) => live && setStart({ phase: "ready", store: new MainStore(boot, routeFromHash(location.hash)) }),
      (e) => live && setStart({ phase: "failed", text: errorText(e) }),
    );
    return () => {
      live = false;
    };
    // The program starts once: a start function passed on a later draw is not a new start.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  if (start.phase === "starting") return null;
  if (start.phase === "failed") return <CantStart text={start.text} />;
  return (
    <StoreContext.Provider value={start.store}>
      <Frame />
    </StoreContext.Provider>
  );
}

function CantStart(props: { text: string }) {
  useTheme("system");
  return (
    <main class="cant-start">
      <Picture name="cant-start" kind="illustration" />
      <h1>Ilvane could not start</h1>
      <p>{props.text}</p>
    </main>
  );
}

function Frame() {
  const store = useStore();
  const state = useStoreState();
  useTheme(state.settings.theme);
  useNativeEvents(store);
  useKeyboard(store);

  useEffect(() => {
    history.replaceState(null, "", hashOf(state.route));
  }, [state.route]);

  const Screen = screens[state.route];
  return (
    <div class="app">
      <Boundary>
        <TopBar />
      </Boundary>
      <main class="app-main">
        <ScreenStage key={state.route}>
          <Boundary fallback={<p class="screen-failed" role="alert">{generalFailure}</p>}>
            <Screen />
          </Boundary>
        </ScreenStage>
      </main>
      {state.editor ? (
        <Boundary key={state.editor.serial}>
          <Editor request={state.editor} />
        </Boundary>
      ) : null}
      {/* The first-run flow and the letters: their one mount point in the frame. */}
      <Boundary>
        <FirstRun />
      </Boundary>
      <Boundary>
        <Toasts />
      </Boundary>
    </div>
  );
}

// A screen waits unseen for two frames, then enters, so its first layout never flashes.
function ScreenStage(props: { children: preact.ComponentChildren }) {
  const [entering, setEntering] = useState(false);
  useEffect(() => {
    let second = 0;
    const first = requestAnimationFrame(() => {
      second = requestAnimationFrame(() => setEntering(true));
    });
    return () => {
      cancelAnimationFrame(first);
      cancelAnimationFrame(second);
    };
  }, []);
  return <div class={`screen ${entering ? "screen-enter" : "screen-wait"}`}>{props.children}</div>;
}

function useNativeEvents(store: MainStore) {
  useEffect(() => {
    // The lists follow every change through the data-changed event. The explicit refreshes
    // here are for what no event announces: the first read, and time itself (an upcoming
    // item falls due or is missed, a new day begins) while the window is open or was hidden.
    void store.refresh();
    void store.readUpdateStatus();
    const stops = [
      listen(events.dataChanged, () => store.dataChanged()),
      listen(events.settingsChanged, (s) => store.settingsChanged(s)),
      listen(events.update, (u) => store.setUpdate(u)),
      listen(events.dndFailed, (text) => store.toast(errorText(text), "error")),
      listen(events.mainHidden, () => {
        store.go("today");
        store.setTypeFilter("all");
        store.openSetup(false);
        store.closeEditor();
      }),
    ];
    // The periodic refresh sleeps while the window is hidden; a show refreshes at once.
    const stopRefreshing = whileVisible(() => {
      const every = window.setInterval(() => void store.refresh(), REFRESH_EVERY_MS);
      return () => window.clearInterval(every);
    });
    const visible = () => {
      if (document.visibilityState === "visible") void store.refresh();
    };
    const hash = () => store.go(routeFromHash(location.hash));
    document.addEventListener("visibilitychange", visible);
    window.addEventListener("hashchange", hash);
    return () => {
      for (const s of stops) void s.then((stop) => stop());
      stopRefreshing();
      document.removeEventListener("visibilitychange", visible);
      window.removeEventListener("hashchange", hash);
      store.dispose();
    };
  }, [store]);
}

function useKeyboard(store: MainStore) {
  useEffect(() => {
    const root = document.documentElement;
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Tab") root.dataset.nav = "key";
      const shortcut = shortcutOf(e);
      if (!shortcut) return;
      e.preventDefault();
      if ("go" in shortcut) {
        if (shortcut.resetFilter) store.setTypeFilter("all");
        store.go(shortcut.go);
      } else if ("newReminder" in shortcut) {
        if (!store.state.editor) store.openNewReminder();
      } else {
        store.hideMain();
      }
    };
    const onPointer = () => {
      root.dataset.nav = "pointer";
    };
    window.addEventListener("keydown", onKey);
    window.addEventListener("pointerdown", onPointer, true);
    return () => {
      window.removeEventListener("keydown", onKey);
      window.removeEventListener("pointerdown", onPointer, true);
    };
  }, [store]);
}
