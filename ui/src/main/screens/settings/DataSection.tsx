// "Your data": backup and restore, clearing history, resetting, and where the data lives.
import { Download, Upload } from "lucide-preact";
import { useRef, useState } from "preact/hooks";
import { Modal } from "../../../shared/widgets";
import { useStore, useStoreState } from "../../store";
import { restoredText, sizeProblem, textProblem, unreadable } from "./backup";
import { Group, Row } from "./Rows";

interface Chosen {
  name: string;
  text: string;
}

function RestoreDialog(props: { chosen: Chosen; onClose: () => void }) {
  const store = useStore();
  const [restoring, setRestoring] = useState(false);
  const restore = async () => {
    setRestoring(true);
    const n = await store.importData(props.chosen.text);
    if (n !== undefined) store.toast(restoredText(n));
    props.onClose();
  };
  return (
    <Modal
      title="Restore this backup?"
      width={420}
      required={restoring}
      onClose={props.onClose}
      footer={
        <>
          <span class="set-spacer" />
          <button type="button" class="w-button ghost" disabled={restoring} onClick={props.onClose}>
            Cancel
          </button>
          <button type="button" class="w-button primary" disabled={restoring} onClick={() => void restore()}>
            {restoring ? "Restoring…" : "Replace Everything"}
          </button>
        </>
      }
    >
      <p class="set-dialog-text">
        This replaces your current reminders and settings with the ones in {props.chosen.name}. It's all or nothing, and it can't be undone.
      </p>
      <p class="set-dialog-tip">Tip: press Export first if you want to keep what you have now.</p>
    </Modal>
  );
}

function BackupRows() {
  const store = useStore();
  const picker = useRef<HTMLInputElement>(null);
  const [chosen, setChosen] = useState<Chosen | null>(null);

  const picked = async (input: HTMLInputElement) => {
    const file = input.files?.[0];
    // Cleared at once, so choosing the same file again is noticed.
    input.value = "";
    if (!file) return;
    const tooBig = sizeProblem(file.size);
    if (tooBig) return store.toast(tooBig, "error");
    let text: string;
    try {
      text = await file.text();
    } catch {
      return store.toast(unreadable, "error");
    }
    const problem = textProblem(text);
    if (problem) return store.toast(problem, "error");
    setChosen({ name: file.name, text });
  };

  return (
    <>
      <Row
        title="Export your data"
        hint="Saves reminders, settings and history as a JSON file in Downloads."
        control={() => (
          <button
            type="button"
            class="w-button"
            onClick={() => void store.exportData()}
          >
            <Download size={15} aria-hidden="true" />
            Export
          </button>
        )}
      />
      <Row
        title="Import a backup"
        hint="Restores reminders, settings and history from a file you exported. Handy for a new computer."
        control={() => (
          <>
            <button type="button" class="w-button" onClick={() => picker.current?.click()}>
              <Upload size={15} aria-hidden="true" />
              Import
            </button>
            <input
              ref={picker}
              type="file"
              accept=".json,application/json"
              class="sr-only"
              tabIndex={-1}
              aria-hidden="true"
              onChange={(e) => void picked(e.currentTarget)}
            />
          </>
        )}
      />
      {chosen ? <RestoreDialog chosen={chosen} onClose={() => setChosen(null)} /> : null}
    </>
  );
}

// A button that asks once more before it acts.
function Confirmed(props: { label: string; confirm: string; danger?: boolean; run: () => Promise<unknown> }) {
  const [asking, setAsking] = useState(false);
  if (!asking)
    return (
      <button type="button" class={`w-button${props.danger ? " danger" : ""}`} onClick={() => setAsking(true)}>
        {props.label}
      </button>
    );
  return (
    <div class="set-inline">
      <button
        type="button"
        class="w-button danger-solid"
        onClick={async () => {
          await props.run();
          setAsking(false);
        }}
      >
        {props.confirm}
      </button>
      <button type="button" class="w-button ghost" onClick={() => setAsking(false)}>
        Cancel
      </button>
    </div>
  );
}

export function DataSection() {
  const store = useStore();
  const { boot } = useStoreState();
  return (
    <>
      <Group title="Back up and restore">
        <BackupRows />
      </Group>
      <Group title="Clean up">
        <Row
          title="Clear history"
          hint="Removes completed, snoozed and missed records and focus sessions. Reminders stay."
          control={() => <Confirmed label="Clear History" confirm="Clear History" run={() => store.clearHistory()} />}
        />
        <Row
          title="Reset Ilvane"
          hint="Deletes everything and restores the starter reminders."
          control={() => <Confirmed label="Reset Ilvane…" danger confirm="Reset Everything" run={() => store.resetAll()} />}
        />
      </Group>
      <p class="set-closing">
        <span>Ilvane {boot.version} · data is stored only on this computer</span>
        <span class="set-path" title={boot.dataDir}>
          {boot.dataDir}
        </span>
      </p>
    </>
  );
}
