// The Settings screen: four sections chosen at the side, the last choice remembered.
import { ScreenShell } from "../../frame/ScreenShell";
import { Coffee, Compass, Database, Monitor, Settings2, CalendarClock } from "lucide-preact";
import { useState } from "preact/hooks";
import { localKeys, readChoice, settingsSections, writeLocal } from "../../store-local";
import { useStore } from "../../store";
import { ScreenHead } from "../focus/ScreenHead";
import { AppSection } from "./AppSection";
import { DataSection } from "./DataSection";
import { ScheduleSection } from "./ScheduleSection";
import { ScreenSection } from "./ScreenSection";
import { type SectionId, sections } from "./sections";
import "./settings.css";

const icons: Record<SectionId, preact.ComponentChildren> = {
  screen: <Monitor size={18} aria-hidden="true" />,
  schedule: <CalendarClock size={18} aria-hidden="true" />,
  app: <Settings2 size={18} aria-hidden="true" />,
  data: <Database size={18} aria-hidden="true" />,
};

const bodies: Record<SectionId, () => preact.JSX.Element> = {
  screen: ScreenSection,
  schedule: ScheduleSection,
  app: AppSection,
  data: DataSection,
};

function SupportBanner() {
  const store = useStore();
  return (
    <aside class="set-support" aria-labelledby="set-support-title">
      <span class="set-support-cup" aria-hidden="true">
        <Coffee size={20} />
      </span>
      <h2 id="set-support-title">Enjoying Ilvane?</h2>
      <p>Ilvane is made by a tiny team and has no ads. If it makes your days a little calmer, a small donation keeps it growing.</p>
      <button type="button" class="w-button primary" onClick={() => store.openSupport()}>
        Buy us a coffee
      </button>
    </aside>
  );
}

export function SettingsScreen() {
  const store = useStore();
  const [section, setSection] = useState<SectionId>(() => readChoice(localKeys.settingsSection, settingsSections));
  const choose = (id: SectionId) => {
    setSection(id);
    writeLocal(localKeys.settingsSection, id);
  };
  const Body = bodies[section];
  const current = sections.find((s) => s.id === section)!;
  return (
    <ScreenShell screen="settings" labelledBy="screen-settings">
      <ScreenHead id="screen-settings" title="Settings" line="Make Ilvane yours" />
      <div class="set-layout">
        <div class="set-side">
          <nav class="set-nav" aria-label="Settings sections">
            {sections.map((s) => (
              <button
                type="button"
                key={s.id}
                class="set-nav-item"
                aria-current={s.id === section ? "true" : undefined}
                onClick={() => choose(s.id)}
              >
                <span class="set-nav-icon">{icons[s.id]}</span>
                <span class="set-nav-text">
                  <span class="set-nav-label">{s.label}</span>
                  <span class="set-nav-hint">{s.hint}</span>
                </span>
              </button>
            ))}
          </nav>
          <button type="button" class="set-tour" onClick={() => store.requestTour()}>
            <span class="set-nav-icon">
              <Compass size={18} aria-hidden="true" />
            </span>
            <span class="set-nav-text">
              <span class="set-nav-label">Take the tour</span>
              <span class="set-nav-hint">A one-minute walk through Ilvane</span>
            </span>
          </button>
          <SupportBanner />
        </div>
        <div class="set-body" key={section}>
          <h2 class="sr-only">{current.label}</h2>
          <Body />
        </div>
      </div>
    </ScreenShell>
  );
}
