import { describe, expect, it } from "vitest";
import { largestBackup, notABackup, restoredText, sizeProblem, textProblem, tooBig } from "../../src/main/screens/settings/backup";
import { crashNoteCount, crashNotesHint } from "../../src/main/screens/settings/crash-notes";
import { quietHint, toggledDays, workingEdit } from "../../src/main/screens/settings/hours";
import { updateControl, updateHint } from "../../src/main/screens/settings/update-row";
import type { UpdateStatus } from "../../src/shared/records";

describe("working hours", () => {
  const stored = { workingStart: "09:00", workingEnd: "18:00" };
  it.each([
    ["18:00", "09:00", { kind: "invalid" }],
    ["18:00", "18:00", { kind: "invalid" }],
    ["18:00", "19:00", { kind: "store", patch: { workingStart: "18:00", workingEnd: "19:00" } }],
    ["08:30", "18:00", { kind: "store", patch: { workingStart: "08:30", workingEnd: "18:00" } }],
    ["09:00", "18:00", { kind: "ignore" }],
    ["", "19:00", { kind: "ignore" }],
    ["18:00", "", { kind: "ignore" }],
  ])("%j to %j", (start, end, edit) => {
    expect(workingEdit(start, end, stored)).toEqual(edit);
  });

  it.each([
    [[0, 1, 2, 3, 4], 5, [0, 1, 2, 3, 4, 5]],
    [[0, 1, 2, 3, 4], 2, [0, 1, 3, 4]],
    [[6, 1], 3, [1, 3, 6]],
    [[3], 3, null],
  ])("days %j pressing %i", (days, day, next) => {
    expect(toggledDays(days, day)).toEqual(next);
  });

  it("hints when quiet hours start and end together", () => {
    expect(quietHint("22:00", "22:00")).toBe("Start and end are the same, so quiet hours never apply.");
    expect(quietHint("22:00", "07:00")).toBeNull();
  });
});

describe("crash notes", () => {
  const note = (when: string) => `== ${when} · Ilvane 1.1.0 on Linux x86_64\nIlvane did not close normally.\n`;
  it.each([
    ["", 0, null],
    ["  \n\t\n", 0, null],
    [note("2026-12-17 09:00"), 1, "Ilvane did not close normally 1 time."],
    [note("2026-12-16 22:10") + "\n" + note("2026-12-17 09:00"), 2, "Ilvane did not close normally 2 times."],
    // Only a line that starts a note counts, not one that mentions the marker.
    ["Stack: == inside\n== one\n ==two\n", 1, "Ilvane did not close normally 1 time."],
  ])("%#", (text, count, start) => {
    expect(crashNoteCount(text)).toBe(count);
    const hint = crashNotesHint(text);
    if (start === null) expect(hint).toBeNull();
    else
      expect(hint).toBe(
        `${start} These notes stay on this computer and hold no reminders. Send them only if you want to help fix it.`,
      );
  });
});

describe("update row", () => {
  const status = (fields: Partial<UpdateStatus>): UpdateStatus => ({
    state: "idle",
    current: "1.1.0",
    version: null,
    notes: null,
    progress: null,
    error: null,
    ...fields,
  });
  const systemUpdated = "This copy of Ilvane is updated by your system's package manager, along with your other software.";
  it.each([
    [status({ state: "off" }), "Updates turn on in the published version of Ilvane.", "none"],
    [status({ state: "off", error: systemUpdated }), systemUpdated, "none"],
    [status({ state: "idle" }), "Ilvane checks for updates on its own.", "check"],
    [status({ state: "checking" }), "Checking for updates…", "checking"],
    [status({ state: "none" }), "You're on the latest version.", "check"],
    [status({ state: "available", version: "1.2.0" }), "Ilvane 1.2.0 is ready.", "install"],
    [status({ state: "available", version: "1.2.0", notes: "Calmer cards." }), "Ilvane 1.2.0 is ready. Calmer cards.", "install"],
    [status({ state: "downloading", version: "1.2.0" }), "Downloading Ilvane 1.2.0…", "progress"],
    [status({ state: "downloading", version: "1.2.0", progress: 0.426 }), "Downloading Ilvane 1.2.0: 43%", "progress"],
    [status({ state: "installing", version: "1.2.0" }), "Installing. Ilvane will restart in a moment.", "progress"],
    [status({ state: "error", error: "You're offline." }), "You're offline.", "check"],
    [status({ state: "error", error: "The download failed.", version: "1.2.0" }), "The download failed.", "install"],
  ])("%j", (s, hint, control) => {
    expect(updateHint(s)).toBe(hint);
    expect(updateControl(s)).toBe(control);
  });
});

describe("backup checks", () => {
  it.each([
    [largestBackup, null],
    [largestBackup + 1, tooBig],
    [70_000_000, tooBig],
    [0, null],
  ])("a file of %i bytes", (size, problem) => {
    expect(sizeProblem(size)).toBe(problem);
  });

  it.each([
    ['{"app":"Ilvane","schemaVersion":3}', null],
    ['{"app":"Ilvane","schemaVersion":1,"reminders":[]}', null],
    ['{"app":"ilvane","schemaVersion":3}', notABackup],
    ['{"app":"Ilvane","schemaVersion":"3"}', notABackup],
    ['{"app":"Ilvane"}', notABackup],
    ['{"name":"other-program","version":2}', notABackup],
    ["[1,2]", notABackup],
    ["null", notABackup],
    ["not json {", notABackup],
  ])("%s", (text, problem) => {
    expect(textProblem(text)).toBe(problem);
  });

  it("counts the restored reminders", () => {
    expect(restoredText(1)).toBe("Backup restored: 1 reminder.");
    expect(restoredText(8)).toBe("Backup restored: 8 reminders.");
  });
});
