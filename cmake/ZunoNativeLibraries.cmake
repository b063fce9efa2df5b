# The native libraries the build found, for the page's licence list: every module of a
# pkg_check_modules call (its results stay in the cache) and every package of a find_package
# call (noted by ZunoFoundPackages.cmake), each with its version, written once the whole tree is
# configured to ${ZUNO_NATIVE_LIBRARIES_FILE}. The web build reads the file and takes each
# library's licence from web/native-licenses.json; a library that table lacks fails that build.
set(ZUNO_NATIVE_LIBRARIES_FILE ${CMAKE_BINARY_DIR}/web/native-libraries.json CACHE INTERNAL "")

function(zuno_write_native_libraries)
  set(found)
  get_cmake_property(cached CACHE_VARIABLES)
  foreach(variable ${cached})
    # A call naming several modules also leaves an empty entry for its prefix as a whole.
    if(variable MATCHES "^(.+)_MODULE_NAME$" AND NOT "$CACHE{${variable}}" STREQUAL "")
      set(module "$CACHE{${variable}}")
      set(version "$CACHE{${CMAKE_MATCH_1}_VERSION}")
      list(APPEND found "pkg-config|${module}|${version}")
    endif()
  endforeach()
  get_property(packages GLOBAL PROPERTY ZUNO_FOUND_PACKAGES)
  foreach(package ${packages})
    get_property(version GLOBAL PROPERTY "ZUNO_FOUND_PACKAGE_VERSION_${package}")
    list(APPEND found "cmake|${package}|${version}")
  endforeach()
  list(REMOVE_DUPLICATES found)
  list(SORT found)

  set(json "[]")
  set(index 0)
  foreach(entry ${found})
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 via)
    list(GET fields 1 name)
    list(LENGTH fields count)
    set(version "")
    if(count GREATER 2)
      list(GET fields 2 version)
    endif()
    string(JSON json SET "${json}" ${index} "{}")
    string(JSON json SET "${json}" ${index} via "\"${via}\"")
    string(JSON json SET "${json}" ${index} name "\"${name}\"")
    string(JSON json SET "${json}" ${index} version "\"${version}\"")
    math(EXPR index "${index} + 1")
  endforeach()
  file(CONFIGURE OUTPUT ${ZUNO_NATIVE_LIBRARIES_FILE} CONTENT "${json}\n")
endfunction()

cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL zuno_write_native_libraries)
