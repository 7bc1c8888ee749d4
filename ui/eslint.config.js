// Lint for the pages: the rules of hooks, imports that run down the layers as
// scripts/check-layers makes the native includes do, and styles drawn from the tokens.
import { dirname, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import css from "@eslint/css";
import reactHooks from "eslint-plugin-react-hooks";
import tseslint from "typescript-eslint";

const src = resolve(dirname(fileURLToPath(import.meta.url)), "src");

// Lowest first. A file may import its own folder's files and those of lower layers only.
// The three pages stand side by side on `shared`: neither the pop-up nor the timer page
// imports the main page, nor each other.
const LAYERS = [
  ["shared"],
  ["main/store"],
  ["main/frame", "main/editor"],
  ["main/screens", "main/first-run"],
  ["main/app", "notify", "timer"],
];
const RANK = new Map(LAYERS.flatMap((folders, rank) => folders.map((f) => [f, rank])));

// The layer of a file under src/, or null for one outside the pages' sources (assets).
function layerOf(file) {
  const parts = relative(src, file).split("/");
  if (parts[0] === ".." || parts.length < 2) return null;
  if (parts[0] !== "main") return RANK.has(parts[0]) ? parts[0] : null;
  // The main page's own files: its store modules, then the page that puts it together.
  if (parts.length === 2) return /^(store|app-routes)/.test(parts[1]) ? "main/store" : "main/app";
  return RANK.has(`main/${parts[1]}`) ? `main/${parts[1]}` : null;
}

const layers = {
  meta: { type: "problem", schema: [], messages: { up: "{{from}} may not import {{to}} ({{source}})" } },
  create(context) {
    const from = layerOf(context.filename);
    const check = (node) => {
      const source = node.source?.value;
      // A type-only import leaves nothing in the built page, so it binds no load order:
      // the store names the editor's request that way.
      if (from === null || typeof source !== "string" || !source.startsWith(".")) return;
      if (node.importKind === "type" || node.exportKind === "type") return;
      const to = layerOf(resolve(dirname(context.filename), source));
      if (to === null || to === from) return;
      const otherPage = to !== "shared" && to.split("/")[0] !== from.split("/")[0];
      if (otherPage || RANK.get(to) >= RANK.get(from)) context.report({ node, messageId: "up", data: { from, to, source } });
    };
    return { ImportDeclaration: check, ExportNamedDeclaration: check, ExportAllDeclaration: check };
  },
};

// Spacing, type sizes and colours come from shared/tokens.css (its head says which literals
// may stay). A padding, margin or gap may be 0 or a 1px hairline; relative units (em, %) follow
// the text and are not checked.
const HEX = /#[0-9a-f]{3,8}\b/i;
const SPACING = /^(padding|margin|gap|row-gap|column-gap)(-|$)/;
const ABSOLUTE = new Set(["px", "rem", "pt"]);

function* descendants(node) {
  for (const child of node.children ?? []) {
    yield child;
    yield* descendants(child);
  }
}

const tokens = {
  meta: {
    type: "problem",
    schema: [],
    messages: {
      colour: "colour {{text}} is written only in shared/tokens.css: use or add a token there",
      spacing: "{{property}}: {{text}} is not a spacing token (var(--s-N))",
      size: "font-size: {{text}} is not a type token (var(--t-N))",
    },
  },
  create(context) {
    if (context.filename === resolve(src, "shared/tokens.css")) return {};
    const text = (node) => context.sourceCode.getText(node);
    return {
      Declaration(node) {
        const property = node.property.toLowerCase();
        // A custom property's value stays unparsed text.
        if (node.value.type === "Raw") {
          const hex = HEX.exec(node.value.value);
          if (hex) context.report({ node, messageId: "colour", data: { text: hex[0] } });
          return;
        }
        for (const part of descendants(node.value)) {
          if (part.type === "Hash") {
            context.report({ node: part, messageId: "colour", data: { text: text(part) } });
          } else if (part.type === "Dimension" && ABSOLUTE.has(part.unit.toLowerCase())) {
            const size = Math.abs(Number(part.value));
            if (property === "font-size") {
              context.report({ node: part, messageId: "size", data: { text: text(part) } });
            } else if (SPACING.test(property) && !(part.unit === "px" && size <= 1)) {
              context.report({ node: part, messageId: "spacing", data: { property, text: text(part) } });
            }
          }
        }
      },
    };
  },
};

// A component's file is named as the component (`TopBar.tsx`); every other module, and the
// three pages' entries that the HTML files name, in lower case with hyphens (`use-focus.ts`).
const ENTRIES = new Set(["main/main.tsx", "notify/notify.tsx", "timer/timer.tsx"]);
const fileNames = {
  meta: { type: "suggestion", schema: [], messages: { name: "{{file}}: {{want}}" } },
  create(context) {
    const file = relative(src, context.filename);
    const base = file.split("/").pop();
    const component = base.endsWith(".tsx") && base !== "index.tsx" && !ENTRIES.has(file);
    const ok = component ? /^[A-Z][A-Za-z0-9]*\.tsx$/.test(base) : /^[a-z0-9]+(-[a-z0-9]+)*(\.d)?\.tsx?$/.test(base);
    const want = component ? "a component's file is named in PascalCase" : "a module's file is named in lower case with hyphens";
    return { Program: (node) => (ok ? undefined : context.report({ node, messageId: "name", data: { file, want } })) };
  },
};

const pages = { rules: { layers, "file-names": fileNames, tokens } };

export default tseslint.config(
  {
    files: ["src/**/*.{ts,tsx}"],
    languageOptions: { parser: tseslint.parser },
    plugins: { "react-hooks": reactHooks, pages },
    rules: {
      "react-hooks/rules-of-hooks": "error",
      // An effect that runs on purpose only when one value changes says why beside its list.
      "react-hooks/exhaustive-deps": "error",
      "pages/layers": "error",
      "pages/file-names": "error",
    },
  },
  // The main page changes data only through its store's actions: past the store, its
  // components may send only the reads that keep their values outside the store.
  {
    files: ["src/main/**/*.{ts,tsx}"],
    ignores: ["src/main/store.ts"],
    rules: {
      "no-restricted-imports": [
        "error",
        {
          patterns: [
            {
              group: ["**/shared/api"],
              allowTypeImports: true,
              allowImportNames: ["bootstrap", "agendaRange", "recentHistory", "journey", "notifyPeek", "focusGet", "dndStatus"],
              message: "Send changes through a store action (main/store.ts); only reads are sent from here.",
            },
          ],
        },
      ],
    },
  },
  {
    files: ["src/**/*.{ts,tsx}"],
    // The card colours and the brand mark's artwork are the pages' only colours outside the tokens.
    ignores: ["src/shared/palette.ts", "src/main/frame/Logo.tsx"],
    rules: {
      "no-restricted-syntax": [
        "error",
        { selector: "Literal[value=/#[0-9a-fA-F]{3,8}\\b/]", message: "A colour is written only in shared/tokens.css." },
        { selector: "TemplateElement[value.raw=/#[0-9a-fA-F]{3,8}\\b/]", message: "A colour is written only in shared/tokens.css." },
      ],
    },
  },
  {
    files: ["src/**/*.css"],
    language: "css/css",
    plugins: { css, pages },
    rules: { "pages/tokens": "error" },
  },
);
