#pragma once

namespace zuno::online::curl {

// Runs curl_global_init once per process, on the first call; every later call returns at once.
// Called before a client makes its first handle, so no thread uses curl before it has run.
// False when the initialisation failed.
bool ensure_curl_global();

}  // namespace zuno::online::curl
