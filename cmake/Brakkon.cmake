# Build-wide settings and the helpers every area uses to declare its tests.

add_compile_options(-Wall -Wextra)

if(BRAKKON_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(BRAKKON_FUZZ)
  # UBSan stops at its first finding, so that libFuzzer saves the input.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Environment every test runs with: sanitizer settings and the suppressions for
# third-party libraries (Mesa, SDL) that the project cannot fix; sound plays
# only as far as a test mixes it (audiooutput.h), and fatal reports never wait
# on a message box (messagebox.h).
# The sanitizer runtime does not follow the dynamic thread-local blocks that
# glibc hands out to the OpenGL libraries: one of its records held a wild
# address, and LeakSanitizer's tracer died on it at exit, depending only on
# how long the command line was. Pointers kept there are Mesa's, whose leaks
# are suppressed anyway.
set(BRAKKON_TEST_ENV
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "SDL_AUDIODRIVER=dummy"
  "ALSOFT_DRIVERS=null"
  "BRAKKON_AUDIO_OUTPUT=manual"
  "BRAKKON_MESSAGE_BOX=stderr"
  # llvmpipe draws on the test's own thread and keeps no shader cache on disk:
  # their worker threads, wound down at exit, made LeakSanitizer's tracer crash
  # now and then on loaded machines. Without the cache the tests that draw take
  # about a tenth longer.
  "LP_NUM_THREADS=0"
  "MESA_SHADER_CACHE_DISABLE=true"
  # Without a session bus named, SDL's video start has D-Bus launch one: it
  # forks while the sound library's thread runs, and the child hung now and
  # then on the sanitizer's allocator lock that thread held. A bus that cannot
  # be there is given up at once.
  "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/brakkon-test-bus")

# brakkon_test_pch()
# The precompiled header every test program shares (target testpch): GoogleTest,
# GoogleMock and the standard headers that most tests include, parsed once
# instead of in each test file. A program can use it only if it is compiled with
# the same options, so testpch is built like a test program: position-independent
# executable code, GoogleTest's definitions and -pthread, which the GTK tests get
# from GTK (it defines _REENTRANT) and so every test program takes. Off with
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON.
set(BRAKKON_TEST_PCH_OPTIONS -pthread)
# ccache caches compiles that use a precompiled header only when it may overlook
# the header's time stamps and built-in macros.
set(BRAKKON_TEST_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(BRAKKON_TEST_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
function(brakkon_test_pch)
  find_package(GTest REQUIRED)
  add_library(testpch OBJECT ${CMAKE_SOURCE_DIR}/tests/support/testpch.cpp)
  set_target_properties(testpch PROPERTIES POSITION_INDEPENDENT_CODE OFF
    CXX_COMPILER_LAUNCHER "${BRAKKON_TEST_LAUNCHER}")
  target_compile_options(testpch PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE} ${BRAKKON_TEST_PCH_OPTIONS})
  target_link_libraries(testpch PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(testpch PRIVATE
    <gtest/gtest.h> <gmock/gmock.h>
    <algorithm> <cmath> <cstring> <filesystem> <fstream>)
endfunction()

# brakkon_test_environment(<target> <VAR=value...>)
# Compiles the environment into a test program as its defaults, so that a run by
# hand behaves like ctest's: the variables not set when the program starts are
# set by its first constructor, before any other of its own constructors runs
# (the libraries it links read these variables only when they are used, after
# that). The program is not started over for it, so that it runs as it is under
# a debugger or valgrind. The sanitizers' option variables become their
# default-option hooks (the sanitizers read those before any code of the
# program runs). A variable set when the program starts wins.
function(brakkon_test_environment target)
  # A variable given twice takes its last value, as with "cmake -E env".
  set(variables "")
  foreach(pair IN LISTS ARGN)
    string(FIND "${pair}" "=" at)
    string(SUBSTRING "${pair}" 0 ${at} variable)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${pair}" ${at} -1 value_${variable})
    list(APPEND variables ${variable})
  endforeach()
  list(REMOVE_DUPLICATES variables)
  set(setters "")
  set(hooks "")
  foreach(variable IN LISTS variables)
    set(value "${value_${variable}}")
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    if(variable MATCHES "^(ASAN|UBSAN|LSAN)_OPTIONS$")
      string(TOLOWER "${CMAKE_MATCH_1}" tool)
      string(APPEND hooks "extern \"C\" const char* __${tool}_default_options() { return \"${value}\"; }\n")
    else()
      string(APPEND setters "    setenv(\"${variable}\", \"${value}\", 0);\n")
    endif()
  endforeach()
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cpp)
  file(GENERATE OUTPUT ${file} CONTENT
"// The environment ctest gives ${target}, as defaults for runs by hand.
#include <cstdlib>

// The program's first constructor: constructors of a lower number than the
// default ones run first, and the numbers up to 100 belong to the runtime.
__attribute__((constructor(101))) static void ApplyTestEnvironment()
{
${setters}}

${hooks}")
  target_sources(${target} PRIVATE ${file})
endfunction()

# brakkon_test(<name> LABEL <area> [DISPLAY] SOURCES <files...> [LIBS <libs...>] [ENV <VAR=value...>])
# One GoogleTest program; each of its tests becomes a CTest test carrying the area label.
# The program carries the tests' environment, so that it passes when run by hand too.
# DISPLAY: every test draws through the OpenGL driver and is skipped without a display.
function(brakkon_test name)
  cmake_parse_arguments(T "DISPLAY" "LABEL" "SOURCES;LIBS;ENV" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${T_SOURCES})
  if(T_DISPLAY)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/needsdisplay.cpp)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(TARGET testpch)
    target_compile_options(${name} PRIVATE ${BRAKKON_TEST_PCH_OPTIONS})
    target_precompile_headers(${name} REUSE_FROM testpch)
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "${BRAKKON_TEST_LAUNCHER}")
  endif()
  include(GoogleTest)
  # The tests run (and are listed) through "cmake -E env" with the test
  # environment: a list-valued ENVIRONMENT property does not survive the
  # discovery step, and only its first variable would reach the test.
  set_target_properties(${name} PROPERTIES
    CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${BRAKKON_TEST_ENV};${T_ENV}")
  brakkon_test_environment(${name} ${BRAKKON_TEST_ENV} ${T_ENV})
  # Listing the tests starts the sanitized program: on a loaded machine that
  # takes longer than the default 5 seconds.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS ${T_LABEL})
endfunction()

# brakkon_fuzz(<name> SOURCES <files...> [LIBS <libs...>] [SECONDS <n>] [MAX_LEN <bytes>])
# A libFuzzer target and a short CTest run of it (label "fuzz"); an input that
# takes longer than 30 s is a finding (a hang), not a test that never ends.
# MAX_LEN raises libFuzzer's input limit for a target whose inputs are larger
# than its seeds suggest; scripts/fuzz.sh takes it from the test's command.
function(brakkon_fuzz name)
  cmake_parse_arguments(F "" "SECONDS;MAX_LEN" "SOURCES;LIBS" ${ARGN})
  if(NOT F_SECONDS)
    set(F_SECONDS 5)
  endif()
  set(max_len)
  if(F_MAX_LEN)
    set(max_len -max_len=${F_MAX_LEN})
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/support)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_targets ${name})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env ${BRAKKON_TEST_ENV}
            $<TARGET_FILE:${name}> -max_total_time=${F_SECONDS} -timeout=30 -print_final_stats=0 ${max_len}
            ${corpus})
  set_tests_properties(${name} PROPERTIES LABELS fuzz)
  file(MAKE_DIRECTORY ${corpus})
endfunction()

# brakkon_check_link_cycles()
# Fails the configuration when the project's libraries depend on each other in
# a circle: the static libraries must build on each other one way only, or what
# resolves at link time depends on the order of the link line (and so on the
# build type). Called once, after every target is declared.
function(brakkon_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    brakkon_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(brakkon_link_deps target out)
  set(deps)
  get_target_property(type ${target} TYPE)
  set(props INTERFACE_LINK_LIBRARIES)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    list(APPEND props LINK_LIBRARIES)
  endif()
  foreach(prop IN LISTS props)
    get_target_property(libs ${target} ${prop})
    foreach(lib IN LISTS libs)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(TARGET ${lib})
        get_target_property(imported ${lib} IMPORTED)
        if(NOT imported)
          list(APPEND deps ${lib})
        endif()
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES deps)
  set(${out} ${deps} PARENT_SCOPE)
endfunction()

# Depth-first walk; "path" is the chain of libraries from the start.
function(brakkon_walk_links target path)
  get_property(done GLOBAL PROPERTY BRAKKON_LINKS_DONE)
  if(target IN_LIST done)
    return()
  endif()
  if(target IN_LIST path)
    list(APPEND path ${target})
    list(JOIN path " -> " chain)
    message(FATAL_ERROR "Libraries depend on each other in a circle: ${chain}")
  endif()
  list(APPEND path ${target})
  brakkon_link_deps(${target} deps)
  foreach(dep IN LISTS deps)
    brakkon_walk_links(${dep} "${path}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY BRAKKON_LINKS_DONE ${target})
endfunction()

function(brakkon_check_link_cycles)
  brakkon_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set_property(GLOBAL PROPERTY BRAKKON_LINKS_DONE "")
  foreach(target IN LISTS targets)
    brakkon_walk_links(${target} "")
  endforeach()
endfunction()
