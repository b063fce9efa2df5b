# zuno_component(NAME <target> [DEPS ...] [PRIVATE_DEPS ...] [TEST_DEPS ...]
#                [EXCLUDE <regex>...] [TEST_EXCLUDE <regex>...] [TEST_PREFIX <text>])
# Builds a component library from src/*.cpp with public headers under include/,
# and, when tests are on, one test program from tests/*.cpp registered with CTest (each test's
# CTest name starting with TEST_PREFIX when given).
# EXCLUDE and TEST_EXCLUDE drop sources whose path below the component folder matches, for
# sources that another target of the folder builds.
function(zuno_component)
  cmake_parse_arguments(ARG "" "NAME;TEST_PREFIX" "DEPS;PRIVATE_DEPS;TEST_DEPS;EXCLUDE;TEST_EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  zuno_drop_matching(sources "${ARG_EXCLUDE}")
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME}
    PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS} PRIVATE zuno_warnings ${ARG_PRIVATE_DEPS})
  zuno_precompile_common_headers(${ARG_NAME})

  if(ZUNO_BUILD_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    zuno_drop_matching(test_sources "${ARG_TEST_EXCLUDE}")
    if(test_sources)
      zuno_test_program(${ARG_NAME}_tests SOURCES ${test_sources} LIBRARY ${ARG_NAME}
        DEPS ${ARG_TEST_DEPS} TEST_PREFIX "${ARG_TEST_PREFIX}")
    endif()
  endif()
endfunction()

# zuno_test_program(<name> SOURCES ... LIBRARY <target> [DEPS ...] [TEST_PREFIX <text>]): one
# GoogleTest program of a component folder, registered with CTest.
function(zuno_test_program name)
  cmake_parse_arguments(ARG "" "LIBRARY;TEST_PREFIX" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/support)
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARY} ${ARG_DEPS}
    zuno_warnings GTest::gtest GTest::gmock GTest::gtest_main)
  zuno_precompile_common_headers(${name} gtest/gtest.h gmock/gmock.h)
  gtest_discover_tests(${name}
    TEST_PREFIX "${ARG_TEST_PREFIX}"
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    # ZUNO_TEST_DATA: where files that tests only read are made once per build tree (made_once.hpp).
    # It is set through ENVIRONMENT_MODIFICATION: gtest_discover_tests cannot pass a list.
    PROPERTIES ENVIRONMENT "ZUNO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    ENVIRONMENT_MODIFICATION "ZUNO_TEST_DATA=set:${CMAKE_BINARY_DIR}/test-data")
endfunction()

# Removes from the list variable <var> every path whose part below the current source folder
# matches one of <regexes>.
function(zuno_drop_matching var regexes)
  set(kept)
  foreach(path ${${var}})
    file(RELATIVE_PATH relative ${CMAKE_CURRENT_SOURCE_DIR} ${path})
    set(drop FALSE)
    foreach(regex ${regexes})
      if(relative MATCHES "${regex}")
        set(drop TRUE)
      endif()
    endforeach()
    if(NOT drop)
      list(APPEND kept ${path})
    endif()
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

# The third-party and standard headers that nearly every unit of ours includes, parsed once per
# target instead of once per unit (they are most of a small unit's compile time). Extra headers
# may follow the target.
function(zuno_precompile_common_headers target)
  set(headers)
  foreach(header nlohmann/json.hpp fmt/format.h algorithm chrono cstdint expected filesystem
      functional map memory mutex optional string string_view vector ${ARGN})
    # C++ units only: a component may build C sources too.
    list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:<${header}$<ANGLE-R>>")
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
