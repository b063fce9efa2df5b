// The maker's contact address: a build setting (the CMake cache value ZUNO_CONTACT_ADDRESS,
// handed to the page build), shown until a draft brings its own address.
declare const __ZUNO_CONTACT_ADDRESS__: string;

export const makerContactAddress: string = __ZUNO_CONTACT_ADDRESS__;
