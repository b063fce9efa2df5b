// The licence list's build rules: which package a bundled file belongs to, and the native table,
// which must know every library the build found (else the page build stops, naming them).
import { describe, expect, it } from "vitest";

import { nativeEntries, packageFolderOf } from "./license-list-plugin.js";

describe("the package of a bundled file", () => {
  it.each<[string, string | null]>([
    ["/w/web/node_modules/react/index.js", "/w/web/node_modules/react"],
    ["/w/web/node_modules/@tanstack/react-query/build/modern/index.js?v=1", "/w/web/node_modules/@tanstack/react-query"],
    // A package nested in another's folder is its own package.
    ["/w/web/node_modules/a/node_modules/b/lib/x.js", "/w/web/node_modules/a/node_modules/b"],
    ["/w/web/node_modules/@fontsource-variable/inter/files/inter.woff2", "/w/web/node_modules/@fontsource-variable/inter"],
    ["/w/web/app/main.tsx", null],
    ["\0virtual:zuno-license-list", null],
    ["/w/web/node_modules/@scope", null],
  ])("%s", (file, folder) => {
    expect(packageFolderOf(file)).toBe(folder);
  });
});

describe("the native libraries", () => {
  const table = { libraries: { "gtk+-3.0": "LGPL-2.1-or-later", fmt: "MIT" }, leftOut: { GTest: "the tests' framework" } };

  it("lists each known library once with its licence, and leaves out the ones set aside", () => {
    const found = [
      { via: "pkg-config", name: "gtk+-3.0", version: "3.24.38" },
      { via: "cmake", name: "fmt", version: "9.1.0" },
      { via: "cmake", name: "GTest", version: "1.12.1" },
      { via: "pkg-config", name: "gtk+-3.0", version: "3.24.38" },
    ];
    expect(nativeEntries(found, table)).toEqual([
      { kind: "native", name: "gtk+-3.0", version: "3.24.38", license: "LGPL-2.1-or-later" },
      { kind: "native", name: "fmt", version: "9.1.0", license: "MIT" },
    ]);
  });

  it("stops the build on a library the table lacks, naming every one", () => {
    const found = [
      { via: "pkg-config", name: "libfoo", version: "1" },
      { via: "cmake", name: "fmt", version: "9.1.0" },
      { via: "cmake", name: "Bar", version: "2" },
    ];
    expect(() => nativeEntries(found, table)).toThrow(/no licence for libfoo, Bar/);
  });
});
