// Lists what the pages' modules export but no other file imports: such a name belongs to
// its module alone and should not be exported. Run as the `ui_exports` test; exits 1 when
// it finds one. The pages and their tests are read together, so a name a test imports
// counts as used.
import { dirname, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import ts from "typescript";

const root = dirname(fileURLToPath(import.meta.url));
const src = resolve(root, "src");
const config = ts.getParsedCommandLineOfConfigFile(resolve(root, "tsconfig.tests.json"), {}, { ...ts.sys, onUnRecoverableConfigFileDiagnostic: () => {} });
const program = ts.createProgram(config.fileNames, config.options);
const checker = program.getTypeChecker();
const ours = program.getSourceFiles().filter((f) => !f.isDeclarationFile && !f.fileName.includes("/node_modules/"));

// The declaration a name finally stands for, through re-exports and aliases.
function original(symbol) {
  return symbol && symbol.flags & ts.SymbolFlags.Alias ? checker.getAliasedSymbol(symbol) : symbol;
}

// Every symbol some file takes from another, by name or as a namespace's member. A name
// taken through a re-export (`export * from`) resolves to its first declaration.
const used = new Set();
const useFrom = (file, symbol) => {
  const target = original(symbol);
  for (const d of target?.declarations ?? []) if (d.getSourceFile() !== file) used.add(target);
};
for (const file of ours) {
  const visit = (node) => {
    if (ts.isImportSpecifier(node) || ts.isExportSpecifier(node) || ts.isImportClause(node)) {
      useFrom(file, checker.getSymbolAtLocation(node.name ?? node.propertyName));
    } else if (ts.isPropertyAccessExpression(node) || ts.isQualifiedName(node)) {
      // `commands.listReminders` through `import * as commands`.
      const left = ts.isPropertyAccessExpression(node) ? node.expression : node.left;
      const namespace = original(checker.getSymbolAtLocation(left));
      if (namespace && namespace.flags & ts.SymbolFlags.ValueModule) useFrom(file, checker.getSymbolAtLocation(node.name ?? node.right));
    } else if (ts.isImportTypeNode(node) || (ts.isCallExpression(node) && node.expression.kind === ts.SyntaxKind.ImportKeyword)) {
      // `typeof import("…")` and `await import("…")`: every name of that module is reachable.
      const spec = ts.isImportTypeNode(node) ? node.argument.literal : node.arguments[0];
      const module = spec && ts.isStringLiteral(spec) ? checker.getSymbolAtLocation(spec) : undefined;
      if (module) for (const s of checker.getExportsOfModule(module)) useFrom(file, s);
    } else if (ts.isTypeOfExpression(node) || ts.isTypeQueryNode(node)) {
      // `typeof commands`: the whole namespace is taken.
      const name = ts.isTypeOfExpression(node) ? node.expression : node.exprName;
      const namespace = original(checker.getSymbolAtLocation(name));
      if (namespace && namespace.flags & ts.SymbolFlags.ValueModule)
        for (const s of checker.getExportsOfModule(namespace)) useFrom(file, s);
    }
    ts.forEachChild(node, visit);
  };
  visit(file);
}

const found = [];
for (const file of ours) {
  if (!file.fileName.startsWith(src + "/")) continue;
  const module = checker.getSymbolAtLocation(file);
  if (!module) continue;
  for (const s of checker.getExportsOfModule(module)) {
    const target = original(s);
    const declared = target.declarations?.[0];
    if (!declared || declared.getSourceFile() !== file || used.has(target)) continue;
    const { line } = file.getLineAndCharacterOfPosition(declared.getStart());
    found.push(`${relative(root, file.fileName)}:${line + 1}: ${s.name} is exported but no other file imports it`);
  }
}
for (const f of found) console.log(f);
process.exit(found.length ? 1 : 0);
