# Helpers shared by every module.

set(TESSEL_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)

# One precompiled header of Qt Core/Gui, reused by every library and test.
add_library(tessel_pch INTERFACE)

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
  if(TESSEL_PCH)
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch.h)
  endif()
endfunction()

# tessel_test(<name> SOURCES ... DEPS ... [LABELS ...]) — one GoogleTest binary, one CTest test.
function(tessel_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TESSEL_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tessel_test_support GTest::gtest GTest::gmock Qt6::Test)
  if(TESSEL_PCH)
    target_precompile_headers(${name} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch.h)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSEL_RESOURCES=${TESSEL_RESOURCES_DIR}"
    LABELS "${ARG_LABELS}")
endfunction()
