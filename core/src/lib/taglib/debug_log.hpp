#pragma once
// TagLib's debug messages go to our log at debug level. TagLib keeps one listener for the
// process; it is installed once, on first use.
namespace zuno::core::taglib {

void install_debug_log();

}  // namespace zuno::core::taglib
