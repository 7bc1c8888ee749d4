import { describe, expect, it } from "vitest";
import { type GateInput, gates, tourKeyAtStart } from "../../src/main/first-run/gate";

const base: GateInput = {
  settings: { welcomeShown: true, usageChoice: "off" },
  setupOpen: false,
  editorOpen: false,
  tourKey: "pending",
  letterWaiting: true,
};
const at = (patch: Partial<GateInput>, settings: Partial<GateInput["settings"]> = {}) =>
  gates({ ...base, ...patch, settings: { ...base.settings, ...settings } });

describe("first-run gates", () => {
  it.each([
    ["fresh: only the welcome letter", at({}, { welcomeShown: false, usageChoice: "unset" }), { welcome: true, consent: false, tour: false, letters: false }],
    ["welcomed, no choice: consent", at({}, { usageChoice: "unset" }), { welcome: false, consent: true, tour: false, letters: false }],
    ["the wizard hides consent", at({ setupOpen: true }, { usageChoice: "unset" }), { welcome: false, consent: false, tour: false, letters: false }],
    ["chosen: the tour and letters", at({}), { welcome: false, consent: false, tour: true, letters: true }],
    ["an editor holds the tour back", at({ editorOpen: true }), { welcome: false, consent: false, tour: false, letters: true }],
    ["the wizard holds the tour back", at({ setupOpen: true }), { welcome: false, consent: false, tour: false, letters: true }],
    ["a finished tour stays finished", at({ tourKey: "done" }), { welcome: false, consent: false, tour: false, letters: true }],
    ["no letter waiting", at({ tourKey: null, letterWaiting: false }), { welcome: false, consent: false, tour: false, letters: false }],
  ])("%s", (_name, got, want) => {
    expect(got).toEqual(want);
  });

  it.each([
    [false, null, "pending"],
    [false, "done", null],
    [false, "pending", null],
    [true, null, null],
  ])("at start with welcomeShown %s and key %s stores %s", (welcomeShown, stored, want) => {
    expect(tourKeyAtStart(welcomeShown, stored)).toBe(want);
  });
});
