// The Today screen: the day at a glance and the next thing to do.
import { ScreenShell } from "../../frame/ScreenShell";
import "./today.css";
import { greeting, longDate } from "../../../shared/format";
import type { NotifyItem } from "../../../shared/records";
import { useStore, useStoreState } from "../../store";
import { DayCard } from "./DayCard";
import { DoneCard } from "./DoneCard";
import { FocusCard } from "./FocusCard";
import { headingLine } from "./heading";
import { type CardAnswer, NextCard } from "./NextCard";
import { Notices } from "./Notices";
import { QuickAdd } from "./QuickAdd";
import { SupportNotice } from "./SupportNotice";
import { TipCard } from "./TipCard";
import { useClock } from "./use-clock";
import { useOnScreen } from "./use-on-screen";

const CLOCK_EVERY_MS = 30_000;

export function TodayScreen() {
  const store = useStore();
  const { settings, reminders, agenda, stats } = useStoreState();
  const now = useClock(CLOCK_EVERY_MS);
  const [onScreen, peek] = useOnScreen();

  const answer = async (item: NotifyItem, how: CardAnswer) => {
    const [action, text] =
      how === "primary"
        ? [item.primary?.action ?? "done", "Nicely done."]
        : how === "snooze"
          ? ["snooze", `Snoozed for ${item.snoozeMinutes} minutes.`]
          : ["dismiss", "Skipped this time."];
    await store.answerCard(item.key, action, text);
    peek();
  };

  const startFocus = async (phase: "focus" | "short_break") => {
    const text =
      phase === "focus" ? `Focus for ${settings.focusMinutes} minutes. You've got this.` : "Break time. Stretch a little.";
    if (await store.startFocus(phase, undefined, text)) store.go("focus");
  };


  return (
    <ScreenShell screen="today">
      <header class="today-head">
        <h1>
          {`${greeting(now.getHours())},`}
          <span class="today-line">{headingLine(agenda, reminders.some((r) => r.enabled))}</span>
        </h1>
        <p>{longDate(now)}</p>
      </header>
      <Notices now={now} />
      <SupportNotice welcomeShown={settings.welcomeShown} nowMs={now.getTime()} onDonate={() => store.openSupport()} />
      <DayCard />
      <div class="today-row">
        <NextCard
          onScreen={onScreen}
          reminders={reminders}
          agenda={agenda}
          pausedUntil={settings.pausedUntil}
          nowSec={now.getTime() / 1000}
          colourOf={(r) => store.colorOf(r)}
          iconOf={(r) => r.icon ?? store.categoryById(r.categoryId)?.icon ?? null}
          onAnswer={answer}
          onPreview={(r) => void store.previewReminder(r.id, "Here's how it will look.")}
          onEdit={(reminder) => store.openEditor({ reminder })}
          onNew={() => store.openEditor({})}
        />
        <DoneCard done={stats?.todayDone ?? 0} total={stats?.todayTotal ?? 0} />
        <FocusCard focusMinutes={settings.focusMinutes} breakMinutes={settings.shortBreakMinutes} onStart={startFocus} />
      </div>
      <div class="today-row bottom">
        <QuickAdd />
        <TipCard now={now} />
      </div>
    </ScreenShell>
  );
}
