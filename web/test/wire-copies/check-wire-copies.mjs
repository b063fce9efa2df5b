// Run by web_lint: fails when a hand-written wire file or the fake core declares a type that the
// core's registry describes (see find-wire-copies.mjs).
import { readdirSync, readFileSync, existsSync } from "node:fs";
import { join, relative } from "node:path";
import { fileURLToPath } from "node:url";

import { registryNames, wireCopies } from "./find-wire-copies.mjs";

const web = fileURLToPath(new URL("../..", import.meta.url));
const generated = join(web, "ipc/generated/wire-types.ts");
if (!existsSync(generated)) {
  console.error(`${relative(web, generated)} is missing: cmake --build writes it (zuno_web_bindings)`);
  process.exit(1);
}

const handWritten = [
  ...readdirSync(join(web, "ipc"))
    .filter((name) => /^wire-.*\.ts$/.test(name))
    .map((name) => join(web, "ipc", name)),
  ...readdirSync(join(web, "test/fake-core"))
    .filter((name) => name.endsWith(".ts"))
    .map((name) => join(web, "test/fake-core", name)),
];
const problems = wireCopies(
  registryNames(readFileSync(generated, "utf8")),
  handWritten.map((path) => ({ path: relative(web, path), text: readFileSync(path, "utf8") })),
);
for (const problem of problems) console.error(problem);
if (problems.length > 0) process.exit(1);
console.log(`wire copies: none in ${handWritten.length} hand-written files`);
