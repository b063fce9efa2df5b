// The program freezes Object.prototype in every page; the rules run under the same freeze.
Object.freeze(Object.prototype);
