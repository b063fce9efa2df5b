/*
 * Routes libjpeg's callbacks: a fatal error formats its text into JpegError and jumps, a premature
 * end of data takes the same way, and other warnings are only counted.
 */
#include "lib/jpeg/jpeg_error.hpp"

#include <jerror.h>

namespace zuno::core::lib::jpeg {
namespace {

[[noreturn]] void on_error_exit(j_common_ptr common) {
    auto* error = reinterpret_cast<JpegError*>(common->err);
    (*common->err->format_message)(common, error->message);
    std::longjmp(error->jump, 1);
}

void on_emit_message(j_common_ptr common, int level) {
    if (level < 0 && common->err->msg_code == JWRN_JPEG_EOF)
        on_error_exit(common);
    if (level < 0)
        ++common->err->num_warnings;
}

void on_output_message(j_common_ptr) {}

}  // namespace

void install_jpeg_error(jpeg_common_struct* common, JpegError& error) {
    // jpeg_std_error fills in the whole manager, so the overrides must follow it.
    common->err = jpeg_std_error(&error.manager);
    error.manager.error_exit = on_error_exit;
    error.manager.emit_message = on_emit_message;
    error.manager.output_message = on_output_message;
}

}  // namespace zuno::core::lib::jpeg
