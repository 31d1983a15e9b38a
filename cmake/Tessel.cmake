# Helpers shared by every module.

set(TESSEL_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)
if(TESSEL_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # In a unity file every source is an included file, so GCC takes a class of one source that uses
  # that source's file-local types for a header's class. Not a fault outside headers.
  list(APPEND TESSEL_WARNINGS -Wno-subobject-linkage)
endif()

# tessel_pch_target(<name> HEADER <file> [OPTIONS ...] [LIBS ...]) — a target that only builds a
# precompiled header for others to reuse (tessel_use_pch).
#
# The compiler cache and precompiled headers: a .pch holds the absolute paths of the clone it was
# built in, so a cached one would point another clone at files that may be gone, and hashing it would
# make every user of it miss in another clone. So the header itself is never cached, and users are
# hashed by the ".sum" file beside it (ccache's pch_external_checksum, set with the launcher), which
# names what the header is made of without any path: the compiler, the flags, the header texts and
# the versions and dates of the Qt and GoogleTest headers. Users load the .pch with -include-pch
# alone, whose path the cache reads as relative to the checkout (CMake's own reuse would also pass the
# header's absolute path, which the cache hashes as it stands).
function(tessel_pch_target name)
  cmake_parse_arguments(ARG "" "HEADER" "OPTIONS;LIBS" ${ARGN})
  add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
  target_compile_options(${name} PRIVATE ${TESSEL_WARNINGS} ${ARG_OPTIONS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADER})
  set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "")

  set(made_of "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} ${CMAKE_BUILD_TYPE}")
  string(APPEND made_of " ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_RELEASE} ${TESSEL_WARNINGS} ${ARG_OPTIONS}")
  string(APPEND made_of " Qt ${Qt6_VERSION} GTest ${GTest_VERSION}")
  foreach(h ${CMAKE_SOURCE_DIR}/cmake/pch.h ${CMAKE_SOURCE_DIR}/cmake/pch_test.h)
    file(READ ${h} text)
    string(APPEND made_of "\n${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${h})
  endforeach()
  foreach(lib Core Gui Widgets)
    get_target_property(dirs Qt6::${lib} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(d ${dirs})
      file(GLOB globals ${d}/qt*global.h ${d}/qconfig.h)
      foreach(g ${globals})
        file(TIMESTAMP ${g} stamp "%s" UTC)
        string(APPEND made_of " ${g}@${stamp}")
      endforeach()
    endforeach()
  endforeach()
  foreach(g /usr/include/gtest/gtest.h /usr/include/gmock/gmock.h)
    if(EXISTS ${g})
      file(TIMESTAMP ${g} stamp "%s" UTC)
      string(APPEND made_of " ${g}@${stamp}")
    endif()
  endforeach()
  string(SHA256 sum "${made_of}")
  set(pch ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${name}.dir/cmake_pch.hxx.pch)
  file(WRITE ${pch}.sum "${sum}\n")
  set_property(GLOBAL PROPERTY ${name}_FILE ${pch})
endfunction()

# The precompiled header of the libraries. A header built for optimised code cannot serve the tests'
# unoptimised code: tests/ builds theirs.
if(TESSEL_PCH)
  tessel_pch_target(tessel_pch HEADER ${CMAKE_SOURCE_DIR}/cmake/pch.h LIBS Qt6::Core Qt6::Gui Qt6::Widgets)
endif()

# tessel_use_pch(<target> [TEST]) — compile the target against the shared precompiled header (the
# tests' one with TEST) when it is on. Call it after the target's sources are all added.
function(tessel_use_pch target)
  if(NOT TESSEL_PCH)
    return()
  endif()
  if(ARGV1 STREQUAL "TEST")
    set(pch_target tessel_test_pch)
  else()
    set(pch_target tessel_pch)
  endif()
  get_property(pch GLOBAL PROPERTY ${pch_target}_FILE)
  target_compile_options(${target} PRIVATE -Winvalid-pch "SHELL:-Xclang -include-pch -Xclang ${pch}")
  # Nothing of the target compiles before the header exists (the moc's sources wait for its autogen
  # step), and its sources compile again when the header changes.
  set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${pch_target})
  add_dependencies(${target} ${pch_target})
  get_target_property(sources ${target} SOURCES)
  set_property(SOURCE ${sources} APPEND PROPERTY OBJECT_DEPENDS ${pch})
endfunction()

# tessel_unity_sources(<out-var> <target> <sources...>) — the sources to compile for a target: with
# TESSEL_UNITY, its .cpp files in batches of TESSEL_UNITY_BATCH, each batch a generated file that
# includes them (headers pass through for the moc). A .cpp with a Q_OBJECT of its own stays apart, since
# the moc looks for it in the sources. The batches include their sources by paths relative to the
# batch, unlike CMake's own unity builds, so the compiler cache serves them in any clone.
function(tessel_unity_sources out target)
  set(result)
  set(batches)
  set(batch)
  foreach(src IN LISTS ARGN)
    get_filename_component(src ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT TESSEL_UNITY OR NOT src MATCHES "\\.cpp$")
      list(APPEND result ${src})
      continue()
    endif()
    file(STRINGS ${src} own_object REGEX "Q_OBJECT")
    if(own_object)
      list(APPEND result ${src})
      continue()
    endif()
    # The moc finds a source's own header beside it only while the source is listed; list it instead.
    string(REGEX REPLACE "\\.cpp$" ".h" own_header ${src})
    if(EXISTS ${own_header})
      list(APPEND result ${own_header})
    endif()
    list(APPEND batch ${src})
    list(LENGTH batch n)
    if(n GREATER_EQUAL TESSEL_UNITY_BATCH)
      list(JOIN batch "|" joined)
      list(APPEND batches "${joined}")
      set(batch)
    endif()
  endforeach()
  if(batch)
    list(JOIN batch "|" joined)
    list(APPEND batches "${joined}")
  endif()

  set(dir ${CMAKE_CURRENT_BINARY_DIR}/unity/${target})
  set(count 0)
  foreach(joined IN LISTS batches)
    string(REPLACE "|" ";" members "${joined}")
    set(text "// Generated by tessel_unity_sources: one translation unit of ${target}.\n")
    foreach(m IN LISTS members)
      file(RELATIVE_PATH rel ${dir} ${m})
      string(APPEND text "#include \"${rel}\"\n")
    endforeach()
    set(file ${dir}/unity_${count}.cpp)
    set(old "")
    if(EXISTS ${file})
      file(READ ${file} old)
    endif()
    if(NOT old STREQUAL text)
      file(WRITE ${file} "${text}")
    endif()
    list(APPEND result ${file})
    math(EXPR count "${count} + 1")
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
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
  tessel_unity_sources(srcs ${target} ${srcs})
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

# tessel_links_web(<result> <targets>...) — TRUE when any of the targets links platform_web (Qt WebEngine)
# through its public dependencies.
function(tessel_links_web result)
  set(queue ${ARGN})
  set(seen)
  while(queue)
    list(POP_FRONT queue t)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" t "${t}")
    if(t STREQUAL "platform_web")
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
    if(t MATCHES "::" OR NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(libs ${t} INTERFACE_LINK_LIBRARIES)
    if(libs)
      list(APPEND queue ${libs})
    endif()
  endwhile()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

# tessel_test(<name> SOURCES ... DEPS ... [LABELS ...] [SEPARATE] [TIMEOUT s]) — one GoogleTest binary, one
# CTest test (with SEPARATE, one per test case). A binary that links Qt WebEngine is labelled "web" as well,
# and in the sanitizer tree lets WebEngine's own mismatched deletes pass (every binary that can open a web
# view, whether or not a test of today does).
function(tessel_test name)
  cmake_parse_arguments(ARG "SEPARATE" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  tessel_unity_sources(srcs ${name} ${ARG_SOURCES})
  add_executable(${name} ${srcs})
  set_property(GLOBAL APPEND PROPERTY TESSEL_TEST_TARGETS ${name})
  # The code under test comes optimised from its libraries; the tests' own code is compiled without
  # optimisation, which costs the test run nothing and the build less than half.
  target_compile_options(${name} PRIVATE ${TESSEL_WARNINGS} -O0 ${TESSEL_TEST_SANITIZE_OPTIONS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tessel_test_support GTest::gtest GTest::gmock Qt6::Test)
  tessel_use_pch(${name} TEST)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  tessel_links_web(links_web ${ARG_DEPS})
  set(environment "QT_QPA_PLATFORM=offscreen;TESSEL_RESOURCES=${TESSEL_RESOURCES_DIR}")
  if(TESSEL_SANITIZE)
    # Instrumented code runs two to five times slower: the tests' own waits (tests/support/TestWaits.h)
    # and CTest's limit stretch alike.
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 3")
    list(APPEND environment "TESSEL_TEST_WAIT_SCALE=3")
  endif()
  set(environment_change "")
  if(links_web)
    list(APPEND ARG_LABELS web)
    list(REMOVE_DUPLICATES ARG_LABELS)
    if(TESSEL_SANITIZE)
      # Chromium inside Qt WebEngine frees some of its own objects with a size that does not match their
      # allocation, a check the sanitizer cannot suppress by rule: these binaries run without it, every
      # other check (leaks included) on, in the same run as the rest.
      set(environment_change "ASAN_OPTIONS=string_append::new_delete_type_mismatch=0")
    endif()
  endif()
  if(ARG_SEPARATE)
    # Each test case in a process of its own (a road starts from an empty home, as a user's first
    # launch does): the cases are listed from the binary when CTest runs. The discovery writes each
    # property value out as separate words, so a list (the environment, the labels) would be cut at its
    # first item: the properties are set on the cases by a file CTest reads after the discovered ones.
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_CASES
      PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
    file(WRITE ${properties_file} "if(${name}_CASES)\n  set_tests_properties(\${${name}_CASES} PROPERTIES\n"
      "    ENVIRONMENT [==[${environment}]==]\n    LABELS [==[${ARG_LABELS}]==]\n")
    if(environment_change)
      file(APPEND ${properties_file} "    ENVIRONMENT_MODIFICATION [==[${environment_change}]==]\n")
    endif()
    file(APPEND ${properties_file} "  )\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
    return()
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}" LABELS "${ARG_LABELS}")
  if(environment_change)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION "${environment_change}")
  endif()
endfunction()

# tessel_use_own_moc(<dir> <moc>) — sets <moc> as the automatic moc of every target under <dir>.
function(tessel_use_own_moc dir moc)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(automoc ${t} AUTOMOC)
    if(automoc)
      set_target_properties(${t} PROPERTIES AUTOMOC_EXECUTABLE ${moc})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d IN LISTS subdirs)
    tessel_use_own_moc(${d} ${moc})
  endforeach()
endfunction()

