import { CalendarDays, List, Search, X } from "lucide-preact";
import { useEffect, useRef } from "preact/hooks";
import { Segmented } from "../../../shared/widgets";

export type View = "calendar" | "list";

interface Props {
  title: string;
  counts: string;
  view: View;
  onView: (v: View) => void;
  search: string;
  onSearch: (text: string) => void;
}

const views = [
  { value: "calendar" as const, label: "Calendar", icon: <CalendarDays size={16} aria-hidden="true" /> },
  { value: "list" as const, label: "List", icon: <List size={16} aria-hidden="true" /> },
];

export function Header(p: Props) {
  const field = useRef<HTMLInputElement>(null);

  // Ctrl+F anywhere on the screen goes to the search field.
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.ctrlKey && !e.altKey && !e.metaKey && e.key.toLowerCase() === "f") {
        e.preventDefault();
        field.current?.focus();
        field.current?.select();
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  return (
    <header class="rem-head">
      <div>
        <h1>{p.title}</h1>
        <p>{p.counts}</p>
      </div>
      <div class="rem-tools">
        <Segmented label="View" value={p.view} options={views} onChange={p.onView} />
        <div class="search">
          <Search size={16} aria-hidden="true" />
          <input
            ref={field}
            type="search"
            placeholder="Search"
            aria-label="Search reminders"
            value={p.search}
            onInput={(e) => p.onSearch((e.currentTarget as HTMLInputElement).value)}
            onKeyDown={(e) => {
              if (e.key === "Escape" && p.search !== "") {
                e.preventDefault();
                e.stopPropagation();
                p.onSearch("");
              }
            }}
          />
          {p.search !== "" ? (
            <button type="button" class="clear" aria-label="Clear search" onClick={() => p.onSearch("")}>
              <X size={14} aria-hidden="true" />
            </button>
          ) : (
            <kbd>Ctrl+F</kbd>
          )}
        </div>
      </div>
    </header>
  );
}
