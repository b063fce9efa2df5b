// The licence list the page build makes (license-list-plugin.js).
declare module "virtual:zuno-license-list" {
  /** One open-source component: an npm package of the page or a native library of the program. */
  export interface LicenseEntry {
    kind: "package" | "native";
    name: string;
    version: string;
    /** A licence expression, as the package or the licence table gives it. */
    license: string;
  }
  const list: readonly LicenseEntry[];
  export default list;
}
