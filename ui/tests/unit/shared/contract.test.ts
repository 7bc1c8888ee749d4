// The pages' half of the contract with the program, read against the program's own
// source: the events it sends and the members of the records it writes and reads. The
// command names are held to the command table in api.test.ts.
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import ts from "typescript";
import { describe, expect, it } from "vitest";
import { events } from "../../../src/shared/events";

const repo = resolve(import.meta.dirname, "../../../..");
const read = (path: string) => readFileSync(resolve(repo, path), "utf8");

// The program's events, one constant per line of its header.
function nativeEvents(): string[] {
  return [...read("src/platform/event_names.h").matchAll(/k\w+Event = "([^"]+)"/g)].map((m) => m[1]);
}

// The member names of one native table, in its order: from the table's opening line to
// the end of its list.
function nativeMembers(path: string, opening: string, end: string): string[] {
  const source = read(path);
  const start = source.indexOf(opening);
  expect(start, `${opening} in ${path}`).toBeGreaterThanOrEqual(0);
  const table = source.slice(start, source.indexOf(end, start));
  return [...table.matchAll(/member(?:<\w+>)?\("(\w+)"/g)].map((m) => m[1]);
}

// The property names of one interface of records.ts, in their order.
function pageMembers(name: string): string[] {
  const path = resolve(repo, "ui/src/shared/records.ts");
  const file = ts.createSourceFile(path, readFileSync(path, "utf8"), ts.ScriptTarget.Latest);
  const decl = file.statements.find((s): s is ts.InterfaceDeclaration => ts.isInterfaceDeclaration(s) && s.name.text === name);
  expect(decl, `interface ${name} in records.ts`).toBeDefined();
  return decl!.members.map((m) => (m.name && ts.isIdentifier(m.name) ? m.name.text : "?"));
}

describe("the contract with the program", () => {
  it("listens to every event the program sends, and to none it does not send", () => {
    const sent = nativeEvents();
    expect(sent.length).toBeGreaterThan(0);
    // The main page listens for the hidden window all the same; nothing sends it.
    const listened = Object.values(events).filter((e) => e !== events.mainHidden);
    expect([...listened].sort()).toEqual([...sent].sort());
  });

  it.each([
    ["Reminder", "core/src/db/records.cpp", "kReminderMembers = ", "};"],
    ["ReminderInput", "core/src/db/records.cpp", "kReminderInputMembers = ", "};"],
    ["Category", "core/src/db/records.cpp", "kCategoryMembers = ", "};"],
    ["CategoryInput", "core/src/db/records.cpp", "kCategoryInputMembers = ", "};"],
    ["HistoryEntry", "core/src/db/records.cpp", "kHistoryMembers = ", "};"],
    ["Settings", "core/src/db/settings.cpp", "settings_table() {", "return t;"],
  ])("reads %s with the members the program writes, in its order", (name, path, opening, end) => {
    const native = nativeMembers(path, opening, end);
    expect(native.length).toBeGreaterThan(3);
    expect(pageMembers(name)).toEqual(native);
  });
});
