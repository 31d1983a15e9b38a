# Helpers shared by every module.

set(TESSEL_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)
if(TESSEL_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # In a unity file every source is an included file, so GCC takes a class of one source that uses
  # that source's file-local types for a header's class. Not a fault outside headers.
  list(APPEND TESSEL_WARNINGS -Wno-subobject-linkage)
endif()

# The precompiled header of the libraries, built once by its own target and reused by every library.
# A header built for optimised code cannot serve the tests' unoptimised code: tests/ builds theirs.
if(TESSEL_PCH)
  add_library(tessel_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
  target_compile_options(tessel_pch PRIVATE ${TESSEL_WARNINGS})
  target_link_libraries(tessel_pch PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
  target_precompile_headers(tessel_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch.h)
endif()

# tessel_use_pch(<target> [TEST]) — reuse the shared precompiled header when it is on.
function(tessel_use_pch target)
  if(NOT TESSEL_PCH)
    return()
  endif()
  if(ARGV1 STREQUAL "TEST")
    target_precompile_headers(${target} REUSE_FROM tessel_test_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM tessel_pch)
  endif()
endfunction()

# tessel_library(<target> [DEPS ...] [QT ...]) — a static library of all .cpp in the
# current folder, public headers included from the folder above.
function(tessel_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;QT;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  if(NOT srcs)
    # A module whose sources are not written yet is an interface library of headers.
    add_library(${target} INTERFACE)
    get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
    target_include_directories(${target} INTERFACE ${parent})
    target_link_libraries(${target} INTERFACE Qt6::Core ${ARG_DEPS})
    return()
  endif()
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(APPEND srcs ${hdrs})
  add_library(${target} STATIC ${srcs})
  get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  target_include_directories(${target} PUBLIC ${parent})
  target_compile_options(${target} PRIVATE ${TESSEL_WARNINGS})
  set(qtlibs Qt6::Core)
  foreach(q ${ARG_QT})
    list(APPEND qtlibs Qt6::${q})
  endforeach()
  target_link_libraries(${target} PUBLIC ${qtlibs} ${ARG_DEPS})
  tessel_use_pch(${target})
endfunction()

# tessel_test(<name> SOURCES ... DEPS ... [LABELS ...]) — one GoogleTest binary, one CTest test.
function(tessel_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # The code under test comes optimised from its libraries; the tests' own code is compiled without
  # optimisation, which costs the test run nothing and the build less than half.
  target_compile_options(${name} PRIVATE ${TESSEL_WARNINGS} -O0)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tessel_test_support GTest::gtest GTest::gmock Qt6::Test)
  tessel_use_pch(${name} TEST)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSEL_RESOURCES=${TESSEL_RESOURCES_DIR}"
    LABELS "${ARG_LABELS}")
endfunction()
