// The static rules refuse markup and code built from strings (the page inserts some values
// unescaped, and its policy has no 'unsafe-eval'), a command's answer typed by hand, and an
// import that reaches up the page's layers.
import { ESLint } from "eslint";
import { fileURLToPath } from "node:url";
import { beforeAll, describe, expect, it } from "vitest";

const eslint = new ESLint({ cwd: fileURLToPath(new URL("..", import.meta.url)) });

async function problems(code: string, filePath = "app/probe.tsx"): Promise<string[]> {
  const [result] = await eslint.lintText(code, { filePath });
  return (result?.messages ?? []).map((m) => m.ruleId ?? m.message);
}

describe("the static rules", () => {
  // The first lint loads the configuration and the TypeScript parser: slow on a loaded machine.
  beforeAll(() => problems("export {};\n"), 120_000);

  it.each([
    ["dangerouslySetInnerHTML", 'export const A = () => <div dangerouslySetInnerHTML={{ __html: "x" }} />;\n', "no-restricted-syntax"],
    ["innerHTML", 'document.body.innerHTML = "x";\n', "no-restricted-syntax"],
    ["outerHTML", 'export const t = document.body.outerHTML;\n', "no-restricted-syntax"],
    ["insertAdjacentHTML", 'document.body.insertAdjacentHTML("beforeend", "x");\n', "no-restricted-syntax"],
    ["document.write", 'document.write("x");\n', "no-restricted-syntax"],
    ["eval", 'eval("1");\n', "no-eval"],
    ["new Function", 'export const f = new Function("return 1");\n', "no-new-func"],
    ["a type argument on callCommand", "declare function callCommand<T>(c: Promise<T>): Promise<T>;\nexport const a = callCommand<number>(Promise.resolve(1));\n", "no-restricted-syntax"],
  ])("refuse %s", async (_what, code, rule) => {
    expect(await problems(code)).toContain(rule);
  });

  it.each([
    ["plain DOM text", 'document.body.textContent = "x";\n'],
    ["callCommand typed by its binding", "declare function callCommand<T>(c: Promise<T>): Promise<T>;\nexport const a = callCommand(Promise.resolve(1));\n"],
  ])("pass %s", async (_what, code) => {
    expect(await problems(code)).toEqual([]);
  });

  it.each([
    ["the kit importing a feature", "ui/probe.ts", 'import "../library/track-mutations";\n', true],
    ["the kit importing the core's side", "ui/probe.ts", 'import "../ipc/present-error";\n', true],
    ["the kit importing the generated wire types", "ui/probe.ts", 'import type {} from "../ipc/generated/wire-types";\n', false],
    ["the kit importing the texts", "ui/probe.ts", 'import "../i18n/translate";\n', false],
    ["a feature importing the application", "settings/general/probe.ts", 'import "../../app/app";\n', true],
    ["a feature importing another feature", "player/probe.ts", 'import "../library/like-button";\n', false],
    ["the core's side importing the shortcuts", "ipc/probe.ts", 'import "../shortcuts/shortcut-registry";\n', true],
    ["the shortcuts importing the core's side", "shortcuts/probe.ts", 'import "../ipc/player-store";\n', false],
    ["the texts importing the kit", "i18n/probe.ts", 'import "../ui/cn";\n', true],
    ["the application importing a feature", "app/probe.ts", 'import "../library/tracks-screen";\n', false],
  ])("layers: %s", async (_what, file, code, refused) => {
    const found = await problems(code, file);
    if (refused) expect(found).toContain("no-restricted-imports");
    else expect(found).not.toContain("no-restricted-imports");
  });
});
