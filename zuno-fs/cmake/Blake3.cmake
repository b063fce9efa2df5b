# BLAKE3 from the official C sources that Debian's librust-blake3-dev installs. They are built
# from where the package puts them and never copied into this repository.
file(GLOB zuno_blake3_dirs LIST_DIRECTORIES true /usr/share/cargo/registry/blake3-*/c)
list(LENGTH zuno_blake3_dirs zuno_blake3_dir_count)
if(zuno_blake3_dir_count EQUAL 0)
  message(FATAL_ERROR "BLAKE3 C sources not found under /usr/share/cargo/registry: run scripts/setup")
endif()
list(SORT zuno_blake3_dirs COMPARE NATURAL ORDER DESCENDING)
list(GET zuno_blake3_dirs 0 ZUNO_BLAKE3_DIR)
if(NOT EXISTS ${ZUNO_BLAKE3_DIR}/blake3.h)
  message(FATAL_ERROR "BLAKE3 C sources not found under /usr/share/cargo/registry: run scripts/setup")
endif()
message(STATUS "BLAKE3 C sources: ${ZUNO_BLAKE3_DIR}")
file(STRINGS ${ZUNO_BLAKE3_DIR}/blake3.h zuno_blake3_version REGEX "^#define BLAKE3_VERSION_STRING +\"")
string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" zuno_blake3_version "${zuno_blake3_version}")
zuno_note_built_library(BLAKE3 "${zuno_blake3_version}")

set(zuno_blake3_sources
  ${ZUNO_BLAKE3_DIR}/blake3.c
  ${ZUNO_BLAKE3_DIR}/blake3_dispatch.c
  ${ZUNO_BLAKE3_DIR}/blake3_portable.c)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  enable_language(ASM)
  list(APPEND zuno_blake3_sources
    ${ZUNO_BLAKE3_DIR}/blake3_sse2_x86-64_unix.S
    ${ZUNO_BLAKE3_DIR}/blake3_sse41_x86-64_unix.S
    ${ZUNO_BLAKE3_DIR}/blake3_avx2_x86-64_unix.S
    ${ZUNO_BLAKE3_DIR}/blake3_avx512_x86-64_unix.S)
  set(zuno_blake3_defs "")
else()
  set(zuno_blake3_defs BLAKE3_NO_SSE2 BLAKE3_NO_SSE41 BLAKE3_NO_AVX2 BLAKE3_NO_AVX512)
endif()

add_library(zuno_blake3 STATIC ${zuno_blake3_sources})
target_include_directories(zuno_blake3 SYSTEM PUBLIC ${ZUNO_BLAKE3_DIR})
target_compile_definitions(zuno_blake3 PRIVATE ${zuno_blake3_defs})
set_target_properties(zuno_blake3 PROPERTIES C_VISIBILITY_PRESET hidden POSITION_INDEPENDENT_CODE ON)
