# Notes every package a find_package call of the build finds, with its version, so that the
# licence list of the page can name the native libraries the program is built from
# (ZunoNativeLibraries.cmake writes them out). Installed as the dependency provider at the first
# project() call; each call is handed on unchanged.
macro(zuno_note_found_package method package)
  find_package(${package} ${ARGN} BYPASS_PROVIDER)
  if(${package}_FOUND)
    string(TOUPPER "${package}" _zuno_found_upper)
    set(_zuno_found_version "")
    foreach(_zuno_found_name ${package}_VERSION_STRING ${_zuno_found_upper}_VERSION_STRING ${package}_VERSION
        ${_zuno_found_upper}_VERSION)
      if(_zuno_found_version STREQUAL "" AND NOT "${${_zuno_found_name}}" STREQUAL "")
        set(_zuno_found_version "${${_zuno_found_name}}")
      endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY ZUNO_FOUND_PACKAGES "${package}")
    set_property(GLOBAL PROPERTY "ZUNO_FOUND_PACKAGE_VERSION_${package}" "${_zuno_found_version}")
  endif()
endmacro()
# Notes a library the build compiles from its own sources (no find_package finds it) the same way.
function(zuno_note_built_library name version)
  set_property(GLOBAL APPEND PROPERTY ZUNO_FOUND_PACKAGES "${name}")
  set_property(GLOBAL PROPERTY "ZUNO_FOUND_PACKAGE_VERSION_${name}" "${version}")
endfunction()
cmake_language(SET_DEPENDENCY_PROVIDER zuno_note_found_package SUPPORTED_METHODS FIND_PACKAGE)
