# Writes OUTPUT: one byte array per migration file NNNN_words.sql of MIGRATIONS_DIR, in version
# order, with its description ("words" with the underscores as spaces).
file(GLOB files ${MIGRATIONS_DIR}/*.sql)
list(SORT files)
set(arrays "")
set(entries "")
foreach(file ${files})
  get_filename_component(stem ${file} NAME_WE)
  if(NOT stem MATCHES "^([0-9]+)_(.+)$")
    message(FATAL_ERROR "migration file name must be NNNN_description.sql: ${file}")
  endif()
  math(EXPR version "${CMAKE_MATCH_1}")
  string(REPLACE "_" " " description "${CMAKE_MATCH_2}")
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char kMigration${version}[${size}] = {${bytes}};\n")
  string(APPEND entries "    {${version}, \"${description}\", {kMigration${version}, ${size}}},\n")
endforeach()
set(content "// Generated from zuno-store/migrations at build time. Do not edit.
#include \"migrations/embedded.hpp\"

namespace zuno::store::migrations {
namespace {
${arrays}
const EmbeddedMigration kEmbedded[] = {
${entries}};
}  // namespace

std::span<const EmbeddedMigration> embedded_migrations() { return kEmbedded; }

}  // namespace zuno::store::migrations
")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} previous)
  if(previous STREQUAL content)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${content}")
