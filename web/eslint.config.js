// Static rules of the front end. Values reach the page unescaped in places, and the policy has
// no 'unsafe-eval': so markup from strings and code from strings are refused outright.
import react from "eslint-plugin-react";
import reactHooks from "eslint-plugin-react-hooks";
import tseslint from "typescript-eslint";

const forbiddenHtml = [
  { selector: "JSXAttribute[name.name='dangerouslySetInnerHTML']", message: "No markup from strings." },
  { selector: "MemberExpression[property.name=/^(innerHTML|outerHTML)$/]", message: "No markup from strings." },
  { selector: "CallExpression[callee.property.name='insertAdjacentHTML']", message: "No markup from strings." },
  { selector: "CallExpression[callee.object.name='document'][callee.property.name=/^(write|writeln)$/]", message: "No document.write." },
  { selector: "NewExpression[callee.name='Function']", message: "No code from strings." },
  { selector: "CallExpression[callee.name='Function']", message: "No code from strings." },
];

// An answer has the type its generated binding gives it: a type argument on `callCommand` would
// claim another shape than the one the core writes.
const typedAnswers = [
  { selector: "CallExpression[callee.name='callCommand'][typeArguments]", message: "callCommand takes no type argument: the binding types the answer." },
];

// The page's layers, bottom first: the texts (`i18n/`), the kit of controls (`ui/`), the core's
// side (`ipc/`), the shortcut registry (`shortcuts/`), the features (`library/`, `home/`, `genres/`, `years/`, `folders/`, `albums/`, `artists/`, `search/`, `liked/`, `history/`, `queue/`, `player/`, `now-playing/`, `visualizer/`,
// `palette/`, `collections/`, `theming/`, `settings/`, `lyrics/`, `compact/`) and the application (`app/`). A module imports only from its own
// layer or those below it; the generated wire types count as the bottom. The compact players'
// frame shares the title bar's drag rule, the one thing it takes from the application; the
// layout settings arrange the sidebar's own table and take the shell's layout fallbacks.
const features = ["library", "home", "genres", "years", "folders", "albums", "artists", "search", "liked", "history", "queue", "player", "now-playing", "visualizer", "palette", "collections", "theming", "settings", "lyrics", "compact"];
/**
 * @param {string} folder
 * @param {string[]} above
 * @param {string[]} [allowed]  paths under `above` that stay open
 * @returns {import("eslint").Linter.Config}
 */
const layerRule = (folder, above, allowed = []) => ({
  files: [`${folder}/**/*.{ts,tsx,js}`],
  ignores: ["**/*.test.ts"],
  rules: {
    "no-restricted-imports": [
      /** @type {const} */ ("error"),
      {
        patterns: [
          {
            regex: `^(\\.\\./)+(${above.join("|")})(/|$)${allowed.map((path) => `(?!${path}$)`).join("")}`,
            message: `${folder}/ sits below ${above.join(", ")}: it may not import from there.`,
          },
        ],
      },
    ],
  },
});
const layers = [
  layerRule("i18n", ["ui", "ipc", "shortcuts", ...features, "app"]),
  layerRule("ui", ["ipc", "shortcuts", ...features, "app"], ["generated/wire-types"]),
  layerRule("ipc", ["shortcuts", ...features, "app"]),
  layerRule("shortcuts", [...features, "app"]),
  ...features.map((feature) => layerRule(feature, ["app"], feature === "compact" ? ["shell/title-bar-drag"] : feature === "settings" ? ["shell/nav-entries", "shell/shell-layout"] : [])),
];

export default tseslint.config(
  { ignores: ["node_modules/", "dist/", "test/gallery/dist/", "test/.build/", "test-results/", "playwright-report/"] },
  ...tseslint.configs.recommended,
  {
    files: ["**/*.{ts,tsx,js}"],
    plugins: { react, "react-hooks": reactHooks },
    settings: { react: { version: "19" } },
    rules: {
      ...react.configs.recommended.rules,
      ...reactHooks.configs.recommended.rules,
      "react/react-in-jsx-scope": "off",
      "no-eval": "error",
      "no-implied-eval": "error",
      "no-new-func": "error",
      "no-restricted-syntax": ["error", ...forbiddenHtml, ...typedAnswers],
    },
  },
  ...layers,
  {
    // Playwright fixtures hand values on through a `use` callback that is no React hook.
    files: ["test/browser/**"],
    rules: { "react-hooks/rules-of-hooks": "off" },
  },
);
