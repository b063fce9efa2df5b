#pragma once
// libjpeg's error manager, left with longjmp: `error_exit` must not return, so it records the
// message and jumps back to the setjmp of the small function that made the failing call. Those
// functions hold no C++ object with a destructor across the jump.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace zuno::core::lib::jpeg {

struct JpegError {
    jpeg_error_mgr manager;  // first: libjpeg sees a pointer to it
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

// Installs the manager on `common`: errors jump, warnings are silent except the end of data
// inside the picture, which is an error (libjpeg would fill the rest with grey).
void install_jpeg_error(jpeg_common_struct* common, JpegError& error);

}  // namespace zuno::core::lib::jpeg
