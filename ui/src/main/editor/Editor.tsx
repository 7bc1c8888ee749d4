// The reminder editor: one dialog to create, change, reuse or delete a reminder, with a
// live card on one side and the form on the other.
import { Monitor, X } from "lucide-preact";
import { useEffect, useRef, useState } from "preact/hooks";
import { snoozeChoices } from "../../shared/card/snooze";
import { NotificationCard } from "../../shared/card/NotificationCard";
import { Icon } from "../../shared/Icons";
import { colorStyle } from "../../shared/palette";
import { Field, Modal, Segmented, Swatches, Switch } from "../../shared/widgets";
import { useStore, useStoreState } from "../store";
import { textOr } from "../../shared/errors";
import { Chip } from "./Chip";
import {
  changeKind,
  changeType,
  chooseColour,
  type EditorRequest,
  type EditorState,
  fromReminder,
  isCustomType,
  modeOf,
  openEditor,
  savedText,
  toggleIdea,
  toInput,
} from "./form";
import { CUSTOM_PICTURES, IDEAS } from "./ideas";
import type { EditorForm, Kind } from "./model";
import { checkForm, nextTime } from "./preview";
import { moveOutOfQuiet } from "./quiet";
import { summaryLine } from "./summary";
import { nextLine } from "./texts";
import { SnoozeField, WhenFields } from "./WhenFields";
import "./editor.css";

const titles = { new: "New reminder", edit: "Edit reminder", reuse: "Use again" } as const;
const kinds: { value: Kind; label: string }[] = [
  { value: "once", label: "Once" },
  { value: "daily", label: "Every day" },
  { value: "weekly", label: "Some days" },
  { value: "interval", label: "Every few minutes" },
];
const CLOCK_EVERY_MS = 30_000;


export function Editor(props: { request: EditorRequest }) {
  const store = useStore();
  const { settings, categories } = useStoreState();
  const mode = modeOf(props.request);
  const [now, setNow] = useState(() => new Date());
  const [state, setState] = useState<EditorState>(() => openEditor(props.request, categories, settings, now));
  const [saving, setSaving] = useState(false);
  // One save or delete at a time: a second press before the reply would send it twice
  // (two deletes, two Undo toasts). A ref, as the state only changes on the next draw.
  const busy = useRef(false);
  const [failure, setFailure] = useState<string | null>(null);
  const form = state.form;

  // The checks and the next-time line speak of "now"; keep it current while the dialog is open.
  useEffect(() => {
    const timer = window.setInterval(() => setNow(new Date()), CLOCK_EVERY_MS);
    return () => window.clearInterval(timer);
  }, []);

  const set = (patch: Partial<EditorForm>) => setState((s) => ({ ...s, form: { ...s.form, ...patch } }));
  const checks = checkForm(form, settings, now);
  const canSave = checks.title && checks.schedule === null && !saving;
  const type = store.categoryById(form.categoryId);
  const colour = store.colorOf(form);
  const close = () => store.closeEditor();

  const save = async () => {
    if (!canSave || busy.current) return;
    busy.current = true;
    setSaving(true);
    setFailure(null);
    try {
      await store.saveReminder(toInput(form, settings));
    } catch (e) {
      setFailure(textOr(e, "Could not save the reminder."));
      setSaving(false);
      busy.current = false;
      return;
    }
    store.toast(savedText(mode, form, settings));
    close();
  };

  const remove = async () => {
    const stored = props.request.reminder!;
    if (busy.current) return;
    busy.current = true;
    setSaving(true);
    const again = toInput({ ...fromReminder(stored), id: null }, settings);
    if (!(await store.deleteReminder(stored, again))) {
      busy.current = false;
      setSaving(false);
      return;
    }
    close();
  };

  // Ctrl+Enter saves from anywhere in the dialog, the footer's buttons included.
  const saveRef = useRef(save);
  saveRef.current = save;
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== "Enter" || !e.ctrlKey || e.altKey) return;
      e.preventDefault();
      void saveRef.current();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  const preview = () =>
    store.previewCard(
      {
        gradientId: colour,
        title: form.title.trim() || "Your reminder",
        body: form.description.trim(),
        icon: form.icon ?? type?.icon ?? undefined,
        category: type?.name,
      },
      "Here's how it looks",
    );

  const passed = form.recurrenceType === "once" && checks.schedule !== null;
  const footer = (
    <>
      {mode === "edit" ? (
        <button type="button" class="w-button danger" disabled={saving} onClick={remove}>
          Delete
        </button>
      ) : null}
      <span class="ed-failure" role={failure ? "alert" : undefined}>
        {failure}
      </span>
      <button type="button" class="w-button ghost" onClick={close}>
        Cancel
      </button>
      <button type="button" class="w-button primary ed-save" disabled={!canSave} onClick={save}>
        <span>{mode === "new" ? "Add Reminder" : "Save"}</span>
        <kbd class="ed-kbd" aria-hidden="true">
          Ctrl+↵
        </kbd>
      </button>
    </>
  );

  return (
    <Modal
      title={titles[mode]}
      subtitle={mode === "reuse" ? "Everything is kept. Pick when it should remind you this time." : undefined}
      width={900}
      class="editor"
      footer={footer}
      initialFocus="#ed-title"
      onClose={close}
    >
      <div class="ed-layout">
        <aside class="ed-preview" style={colorStyle(colour)}>
          <div class="ed-glow" aria-hidden="true" />
          <div class="ed-card" {...{ inert: true }}>
            <NotificationCard
              preview
              title={form.title.trim() || "Your reminder"}
              body={form.description.trim()}
              icon={form.icon ?? type?.icon ?? "bell"}
              gradientId={colour}
              categoryName={type?.name}
              timeLabel="just now"
              primaryLabel="Done"
              canSnooze
              snoozeMinutes={form.snoozeDuration ?? settings.defaultSnooze}
              snoozeOptions={snoozeChoices}
            />
          </div>
          <Field label="Card colour" group id="ed-colour">
            <Swatches label="Card colour" value={colour} onChange={(id) => setState((s) => chooseColour(s, id))} />
          </Field>
          <div class="ed-summary">
            <p class="ed-summary-line">{summaryLine(form, settings)}</p>
            <p class={`ed-next${passed ? " passed" : ""}`}>{nextLine(mode, nextTime(form, settings, now), passed, now)}</p>
          </div>
          <button type="button" class="w-button ed-preview-button" onClick={preview}>
            <Monitor size={16} aria-hidden="true" />
            Preview on Screen
          </button>
        </aside>

        <div class="ed-form">
          {mode === "new" ? (
            <Field label="Start from an idea" group id="ed-ideas">
              <div class="ed-row ed-ideas">
                {IDEAS.map((idea, i) => {
                  const chosen = state.idea?.index === i;
                  return (
                    <Chip
                      key={idea.short}
                      class="ed-idea"
                      pressed={chosen}
                      title={chosen ? "Remove this idea" : undefined}
                      style={colorStyle(idea.colour)}
                      onClick={() => setState((s) => toggleIdea(s, i, categories, settings, new Date()))}
                    >
                      <Icon name={idea.icon} picture size={18} />
                      <span>{idea.short}</span>
                      {chosen ? <X size={13} strokeWidth={2.6} aria-hidden="true" /> : null}
                    </Chip>
                  );
                })}
              </div>
            </Field>
          ) : null}

          <Field label="What should Ilvane remind you about?" htmlFor="ed-title">
            <input
              id="ed-title"
              class="w-input ed-title"
              maxLength={120}
              placeholder="Time for a water break!"
              value={form.title}
              onInput={(e) => set({ title: e.currentTarget.value })}
            />
          </Field>
          <Field label="A friendly note (optional)" htmlFor="ed-note">
            <textarea
              id="ed-note"
              class="w-input"
              rows={2}
              maxLength={500}
              placeholder="You've been working for a while. Take a sip."
              value={form.description}
              onInput={(e) => set({ description: e.currentTarget.value })}
            />
          </Field>

          <Field label="Type" group id="ed-type">
            <div class="ed-row">
              {categories.map((c) => (
                <Chip key={c.id} pressed={form.categoryId === c.id} onClick={() => setState((s) => changeType(s, c.id, categories))}>
                  <Icon name={c.icon} picture size={18} />
                  <span>{c.name}</span>
                </Chip>
              ))}
            </div>
          </Field>

          {isCustomType(categories, form.categoryId) ? (
            <Field label="Picture" group id="ed-picture">
              <div class="ed-row">
                {CUSTOM_PICTURES.map((p) => (
                  <Chip
                    key={p.icon}
                    class="ed-picture"
                    label={p.label}
                    title={p.label}
                    pressed={(form.icon ?? "sparkles") === p.icon}
                    onClick={() => set({ icon: p.icon === "sparkles" ? null : p.icon })}
                  >
                    <Icon name={p.icon} picture size={24} />
                  </Chip>
                ))}
              </div>
            </Field>
          ) : null}

          <Field label="When" group id="ed-when">
            <Segmented
              label="When"
              value={form.recurrenceType}
              options={kinds}
              onChange={(k) => setState((s) => changeKind(s, k, settings, new Date()))}
            />
          </Field>
          <WhenFields
            form={form}
            settings={settings}
            now={now}
            set={set}
            moveOutOfQuiet={() => setState((s) => ({ ...s, form: moveOutOfQuiet(s.form, settings) }))}
          />
          {checks.schedule ? (
            <p class="ed-check" role="alert">
              {checks.schedule}
            </p>
          ) : null}

          <SnoozeField value={form.snoozeDuration} usual={settings.defaultSnooze} onChange={(v) => set({ snoozeDuration: v })} />

          <div class="ed-switch-row ed-enabled">
            <div>
              <div id="ed-on-label" class="ed-switch-title">
                Reminder is on
              </div>
              <div class="w-field-hint">Turn off to keep it without being reminded.</div>
            </div>
            <Switch on={form.enabled} onChange={(on) => set({ enabled: on })} labelledBy="ed-on-label" />
          </div>
        </div>
      </div>
    </Modal>
  );
}
