// Writing to the developer: through a mail program or web mail, or by copying the address.
import { errorText } from "../../../shared/errors";
import type { MainStore } from "../../store";
import type { MenuEntry } from "../../frame/Menu";

// The address the program writes its feedback mails to; the build passes it in.
const feedbackAddress: string = import.meta.env.VITE_FEEDBACK_ADDRESS || "feedback@ilvane.example";

async function copy(text: string): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    return false;
  }
}

async function copyAddress(store: MainStore): Promise<void> {
  store.toast((await copy(feedbackAddress)) ? `Copied ${feedbackAddress}` : `The address is ${feedbackAddress}`);
}

async function write(store: MainStore, via: "app" | "gmail" | "outlook"): Promise<void> {
  try {
    await store.contactDeveloper(via);
  } catch (e) {
    const text = errorText(e);
    if (text !== "no-mail-app") {
      store.toast(text, "error");
      return;
    }
    const copied = await copy(feedbackAddress);
    store.toast(
      copied
        ? `No email app is set up, so the address is copied: ${feedbackAddress}`
        : `No email app is set up. Write to ${feedbackAddress}`,
      "info",
      { label: "Copy address", run: () => copyAddress(store) },
    );
  }
}

export function contactEntries(store: MainStore): MenuEntry[] {
  return [
    { label: "Email app", run: () => void write(store, "app") },
    { label: "Gmail", hint: "in browser", run: () => void write(store, "gmail") },
    { label: "Outlook", hint: "in browser", run: () => void write(store, "outlook") },
    "separator",
    { label: "Copy email address", run: () => void copyAddress(store) },
  ];
}

export async function copyNotes(store: MainStore, notes: string): Promise<void> {
  if (await copy(notes)) store.toast("Notes copied. Paste them into the email.");
}
