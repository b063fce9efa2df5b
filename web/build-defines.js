// Values the build writes into the page. The maker's contact address comes from the CMake cache
// value ZUNO_CONTACT_ADDRESS (core/CMakeLists.txt), which the build hands over in the
// environment, so the page and the start-up failure dialog show one address; a build run by
// hand gets CMake's default.
export const defaultContactAddress = "contact@zuno.example";

/** @returns {Record<string, string>} */
export function buildDefines() {
  return { __ZUNO_CONTACT_ADDRESS__: JSON.stringify(process.env.ZUNO_CONTACT_ADDRESS || defaultContactAddress) };
}
