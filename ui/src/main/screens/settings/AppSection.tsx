// "App": look, startup, privacy, help and updates, and quitting.
import { Mail, Monitor, Moon, Power, Sun } from "lucide-preact";
import { useEffect, useRef, useState } from "preact/hooks";
import { Segmented, Switch } from "../../../shared/widgets";
import { Menu } from "../../frame/Menu";
import { useStore, useStoreState } from "../../store";
import { contactEntries, copyNotes } from "./contact";
import { crashNotesHint } from "./crash-notes";
import { Group, Row } from "./Rows";
import { UpdateRow } from "./UpdateRow";

// A button that opens the "Write with" menu; `before` runs first (copying the notes).
function WriteWith(props: { label: string; before?: () => Promise<void> }) {
  const store = useStore();
  const button = useRef<HTMLButtonElement>(null);
  const [open, setOpen] = useState(false);
  return (
    <>
      <button
        type="button"
        ref={button}
        class="w-button"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={async () => {
          if (open) return setOpen(false);
          await props.before?.();
          setOpen(true);
        }}
      >
        <Mail size={15} aria-hidden="true" />
        {props.label}
      </button>
      {open && button.current ? <Menu label="Write with" entries={contactEntries(store)} trigger={button.current} onClose={() => setOpen(false)} /> : null}
    </>
  );
}

function CrashNotesRow() {
  const store = useStore();
  const [notes, setNotes] = useState("");
  useEffect(() => {
    let live = true;
    store.readCrashNotes().then(
      (text) => live && setNotes(text),
      () => {},
    );
    return () => {
      live = false;
    };
  }, [store]);
  const hint = crashNotesHint(notes);
  if (!hint) return null;
  return (
    <Row
      title="Crash notes"
      hint={hint}
      control={() => (
        <div class="set-inline">
          <WriteWith label="Copy & email" before={() => copyNotes(store, notes)} />
          <button
            type="button"
            class="w-button ghost"
            onClick={async () => {
              if (await store.clearCrashNotes()) setNotes("");
            }}
          >
            Clear
          </button>
        </div>
      )}
    />
  );
}

export function AppSection() {
  const store = useStore();
  const { settings, update } = useStoreState();
  return (
    <>
      <Group title="Look">
        <Row
          title="Appearance"
          hint="System follows your desktop's light or dark setting."
          control={() => (
            <Segmented
              label="Theme"
              value={settings.theme}
              options={[
                { value: "dark", label: "Dark", icon: <Moon size={15} aria-hidden="true" /> },
                { value: "light", label: "Light", icon: <Sun size={15} aria-hidden="true" /> },
                { value: "system", label: "System", icon: <Monitor size={15} aria-hidden="true" /> },
              ]}
              onChange={(v) => void store.updateSettings({ theme: v })}
            />
          )}
        />
      </Group>

      <Group title="Startup">
        <Row
          title="Launch at startup"
          hint="Ilvane starts quietly in the system tray."
          control={(id) => <Switch on={settings.launchAtStartup} labelledBy={id} onChange={(v) => void store.updateSettings({ launchAtStartup: v })} />}
        />
        <Row
          title="Start hidden"
          hint="Open straight to the system tray without showing this window."
          control={(id) => <Switch on={settings.startMinimized} labelledBy={id} onChange={(v) => void store.updateSettings({ startMinimized: v })} />}
        />
      </Group>

      <Group title="Privacy">
        <Row
          title="Share usage counts"
          hint="Anonymous counts that help improve Ilvane. Never what you type or your reminders."
          control={(id) => (
            <Switch on={settings.usageChoice === "on"} labelledBy={id} onChange={(v) => void store.updateSettings({ usageChoice: v ? "on" : "off" })} />
          )}
        />
      </Group>

      <Group title="Help and updates">
        {update ? <UpdateRow status={update} /> : null}
        <Row
          title="Contact the developer"
          hint="Every message is read by the people who make Ilvane. Ideas, problems and kind words all help."
          control={() => <WriteWith label="Write an email" />}
        />
        <CrashNotesRow />
      </Group>

      <Group title="Stop Ilvane">
        <Row
          title="Quit Ilvane"
          hint="Closing the window keeps reminders running from the system tray. Quit stops Ilvane completely."
          control={() => (
            <button type="button" class="w-button danger" onClick={() => store.quit()}>
              <Power size={15} aria-hidden="true" />
              Quit Ilvane
            </button>
          )}
        />
      </Group>
    </>
  );
}
