// The command channel that the program injects into every page before its scripts run.
interface IlvaneBridge {
  // Runs a named command of the program. Resolves with its JSON reply; rejects with an
  // Error whose message is the program's error text.
  invoke<T = unknown>(command: string, args?: Record<string, unknown>): Promise<T>;
  // Calls handler with each event of that name; returns a function that stops it.
  listen<T = unknown>(event: string, handler: (payload: T) => void): () => void;
  unlisten(event: string, handler: (payload: never) => void): void;
  // Lets the person drag the window by the element under the pointer.
  startDrag(): Promise<void>;
  // Shows a context menu at the pointer; resolves with the chosen item's id, or null.
  // An item with empty text is drawn as a separator.
  popupMenu(items: { id: string; text: string }[]): Promise<string | null>;
}

interface Window {
  readonly ilvane: IlvaneBridge;
}
