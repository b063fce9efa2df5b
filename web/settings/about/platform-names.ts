// The names the About tab gives the core's platform and architecture texts; other texts are
// shown as they come. The runtime is the web view the page runs in.
const platforms: Readonly<Record<string, string>> = { linux: "Linux", windows: "Windows", macos: "macOS" };
const architectures: Readonly<Record<string, string>> = { x86_64: "x64", aarch64: "ARM64" };

export const platformName = (os: string) => (Object.hasOwn(platforms, os) ? platforms[os]! : os);
export const architectureName = (arch: string) => (Object.hasOwn(architectures, arch) ? architectures[arch]! : arch);
export const runtimeName = "WebKitGTK";
