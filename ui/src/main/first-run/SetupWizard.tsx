// The setup wizard: which starter reminders are on, then the working hours. Closing it
// any way but Finish counts as "Skip for Now".
import { useEffect, useState } from "preact/hooks";
import { timeOfText, weekdayInitials, weekdayNames } from "../../shared/format";
import { Picture } from "../../shared/Picture";
import { Field, Modal, Switch, Tile, TimeField } from "../../shared/widgets";
import { Chip } from "../editor/Chip";
import { summaryLine } from "../editor/summary";
import { useStore, useStoreState } from "../store";
import { changedSwitches, countOn, finishToast, HOURS_ERROR, hoursValid, wizardSections, withNewReminders } from "./wizard";

export function SetupWizard(props: { onClose: () => void }) {
  const store = useStore();
  const { reminders, categories, settings } = useStoreState();
  const [step, setStep] = useState<1 | 2>(1);
  const [switches, setSwitches] = useState(() => withNewReminders(new Map(), reminders));
  const [days, setDays] = useState<number[]>(() => [...settings.workingDays]);
  const [start, setStart] = useState(settings.workingStart);
  const [end, setEnd] = useState(settings.workingEnd);
  const [quiet, setQuiet] = useState(settings.quietEnabled);
  const [finishing, setFinishing] = useState(false);

  useEffect(() => setSwitches((s) => withNewReminders(s, reminders)), [reminders]);

  const valid = hoursValid(start, end);
  const hours = { ...settings, workingStart: start, workingEnd: end, workingDays: days };

  const skip = () => {
    if (finishing) return;
    void store.updateSettings({ onboarded: true });
    props.onClose();
  };

  const finish = async () => {
    setFinishing(true);
    await store.finishSetup(changedSwitches(switches, reminders), {
      workingDays: days,
      workingStart: start,
      workingEnd: end,
      quietEnabled: quiet,
      onboarded: true,
    });
    store.toast(finishToast(store.state.reminders));
    props.onClose();
  };

  const toggleDay = (d: number) =>
    setDays((now) => (now.includes(d) ? now.filter((x) => x !== d) : [...now, d].sort((a, b) => a - b)));

  const stepLabel = (
    <span class="fr-wz-step">
      Step {step} of 2
    </span>
  );

  if (step === 1) {
    return (
      <Modal
        title="Choose your reminders"
        subtitle="Ilvane only reminds you about what you turn on. You can change this any time."
        icon={stepLabel}
        view={1}
        width={620}
        class="fr-wizard"
        onClose={skip}
        footer={
          <>
            <button type="button" class="w-button ghost" onClick={skip}>
              Skip for Now
            </button>
            <span class="fr-wz-count" aria-live="polite">
              {countOn(switches, reminders)} on
            </span>
            <button type="button" class="w-button primary" onClick={() => setStep(2)}>
              Next
            </button>
          </>
        }
      >
        <div class="fr-wz-art">
          <Picture name="browse-ideas" kind="illustration" />
        </div>
        {wizardSections(reminders, categories).map((section) => {
          const type = store.categoryById(section.categoryId);
          return (
            <section key={section.heading} class="fr-wz-section" aria-label={section.heading}>
              <h3>{section.heading}</h3>
              <ul>
                {section.reminders.map((r) => (
                  <li key={r.id} class="fr-wz-row">
                    <Tile icon={r.icon ?? type?.icon} gradientId={store.colorOf(r)} size={38} />
                    <span class="fr-wz-words">
                      <span class="fr-wz-title">{r.title}</span>
                      <span class="fr-wz-summary">{summaryLine(r, hours)}</span>
                    </span>
                    <Switch
                      on={switches.get(r.id) ?? r.enabled}
                      label={r.title}
                      onChange={(on) => setSwitches((s) => new Map(s).set(r.id, on))}
                    />
                  </li>
                ))}
              </ul>
            </section>
          );
        })}
      </Modal>
    );
  }

  return (
    <Modal
      title="When do you work?"
      subtitle="Reminders that repeat during the day only run in your working hours."
      icon={stepLabel}
      view={2}
      width={620}
      class="fr-wizard"
      onClose={skip}
      footer={
        <>
          <button type="button" class="w-button ghost" onClick={() => setStep(1)}>
            Back
          </button>
          <span class="fr-grow" />
          <button type="button" class="w-button primary" disabled={!valid || days.length === 0 || finishing} onClick={finish}>
            Finish
          </button>
        </>
      }
    >
      <div class="fr-wz-hours">
        <Field label="Working days" group id="fr-wz-days">
          <div class="fr-wz-days">
            {weekdayNames.map((name, d) => (
              <Chip key={d} class="ed-day-chip" pressed={days.includes(d)} label={name} title={name} onClick={() => toggleDay(d)}>
                {weekdayInitials[d]}
              </Chip>
            ))}
          </div>
        </Field>
        <div class="fr-wz-times">
          <TimeInput label="Start" id="fr-wz-start" value={start} invalid={!valid} onChange={setStart} />
          <TimeInput label="End" id="fr-wz-end" value={end} invalid={!valid} onChange={setEnd} />
        </div>
        {!valid ? (
          <p class="fr-wz-error" role="alert">
            {HOURS_ERROR}
          </p>
        ) : null}
      </div>
      <div class="fr-wz-rows">
        <div class="fr-wz-setting">
          <span>
            <span class="fr-wz-title" id="fr-wz-quiet">
              Quiet hours
            </span>
            <span class="fr-wz-summary">
              Repeating reminders are skipped at night, {timeOfText(settings.quietStart)} to {timeOfText(settings.quietEnd)}.
            </span>
          </span>
          <Switch on={quiet} labelledBy="fr-wz-quiet" onChange={setQuiet} />
        </div>
        <div class="fr-wz-setting">
          <span>
            <span class="fr-wz-title" id="fr-wz-login">
              Start Ilvane when I log in
            </span>
            {settings.launchAtStartup ? null : (
              <span class="fr-wz-summary">Off for now. You can change this any time in Settings.</span>
            )}
          </span>
          <Switch
            on={settings.launchAtStartup}
            labelledBy="fr-wz-login"
            onChange={(on) => void store.updateSettings({ launchAtStartup: on })}
          />
        </div>
        <div class="fr-wz-preview">
          <button
            type="button"
            class="w-button"
            onClick={() => void store.previewSample()}
          >
            Preview a Reminder
          </button>
        </div>
      </div>
    </Modal>
  );
}

// A time of day; an emptied field keeps the last time it held.
function TimeInput(props: { label: string; id: string; value: string; invalid: boolean; onChange: (v: string) => void }) {
  return (
    <Field label={props.label} htmlFor={props.id}>
      <TimeField
        id={props.id}
        value={props.value}
        invalid={props.invalid}
        onChange={(v) => {
          if (v) props.onChange(v);
        }}
      />
    </Field>
  );
}
