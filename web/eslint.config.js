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
  {
    // Playwright fixtures hand values on through a `use` callback that is no React hook.
    files: ["test/browser/**"],
    rules: { "react-hooks/rules-of-hooks": "off" },
  },
);
