# halvex_library(<target> [DEPS <targets...>] [EXCLUDE <files...>] [TEST_LABELS <labels...>])
#   A static library from the folder's *.cpp files (tests, benchmarks and
#   fuzz targets left out). Its tests are the folder's *_test.cpp files,
#   linked into one executable <target>_tests and registered with ctest
#   (with the ctest labels given; "timing": scripts/stress.sh repeats them);
#   its benchmarks are the folder's *_bench.cpp files, one <target>_bench.
function(halvex_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS;EXCLUDE;TEST_LABELS" ${ARGN})
  file(GLOB all_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(lib_sources "")
  set(test_sources "")
  set(bench_sources "")
  foreach(src ${all_sources})
    get_filename_component(name "${src}" NAME)
    if(name IN_LIST ARG_EXCLUDE)
      continue()
    endif()
    if(name MATCHES "_test\\.cpp$")
      list(APPEND test_sources "${src}")
    elseif(name MATCHES "_bench\\.cpp$")
      list(APPEND bench_sources "${src}")
    elseif(name MATCHES "_fuzz\\.cpp$")
      # fuzz targets are built by their own folder's rules
    else()
      list(APPEND lib_sources "${src}")
    endif()
  endforeach()

  if(lib_sources)
    add_library(${target} STATIC ${lib_sources})
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    set(link_target ${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()

  if(HALVEX_TESTS AND test_sources)
    add_executable(${target}_tests ${test_sources})
    target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_TEST_DEPS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${target}_tests PRIVATE
      HALVEX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      HALVEX_SHARED_DATA="${HALVEX_SHARED_DATA}")
    set(labels "")
    if(ARG_TEST_LABELS)
      set(labels LABELS "${ARG_TEST_LABELS}")
    endif()
    if(HALVEX_TEST_PROCESS STREQUAL "test")
      # Listing an instrumented program's tests can take seconds on a busy
      # machine; the default 5 s limit lost whole programs' tests there.
      gtest_discover_tests(${target}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${labels})
    else()
      halvex_discover_suites(${target}_tests LABELS ${ARG_TEST_LABELS})
    endif()
  endif()

  if(HALVEX_BENCHMARKS AND benchmark_FOUND AND bench_sources)
    add_executable(${target}_bench ${bench_sources})
    target_link_libraries(${target}_bench PRIVATE ${target} ${ARG_TEST_DEPS} benchmark::benchmark_main)
    target_compile_definitions(${target}_bench PRIVATE
      HALVEX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      HALVEX_SHARED_DATA="${HALVEX_SHARED_DATA}")
  endif()
endfunction()

# How ctest runs the test programs: "suite" (the default) gives each GoogleTest
# suite one process; "test" gives every test its own (each instrumented
# process takes about a second to start, which doubles the run on two cores).
set(HALVEX_TEST_PROCESS "suite" CACHE STRING "One process per test suite (suite) or per test (test)")
set_property(CACHE HALVEX_TEST_PROCESS PROPERTY STRINGS suite test)
set(HALVEX_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/HalvexSuites.cmake")

# halvex_discover_suites(<test program target> [LABELS <labels...>])
#   Registers one ctest test per suite of the program, named after the suite,
#   listed when ctest starts (cmake/HalvexSuites.cmake).
function(halvex_discover_suites target)
  cmake_parse_arguments(ARG "" "" "LABELS" ${ARGN})
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(HALVEX_SUITES_EXE [==[$<TARGET_FILE:${target}>]==])
set(HALVEX_SUITES_FILE [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake]==])
set(HALVEX_SUITES_LABELS [==[${ARG_LABELS}]==])
set(HALVEX_SUITES_PREFIX [==[${target}]==])
include([==[${HALVEX_SUITES_SCRIPT}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# halvex_xvfb_test(<name> <executable target> [TIMEOUT <seconds>] [ARGS <args...>])
#   Runs a test binary on a real X display (Xvfb through xvfb-run, Qt on
#   xcb): screenshots and keyboard tests with real key events. Exit code 77
#   (no X server could start) counts as skipped. Labelled "xvfb". ARGS go to the
#   binary (for example a --gtest_filter, to give a test a process of its own).
function(halvex_xvfb_test name target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "ARGS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME ${name}
      COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${target}> ${ARG_ARGS})
  else()
    add_test(NAME ${name} COMMAND ${target} ${ARG_ARGS})
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb" SKIP_RETURN_CODE 77 TIMEOUT ${ARG_TIMEOUT} LABELS xvfb)
endfunction()

# A clean build on a small machine (CI on two cores, no compiler cache):
#   - a faster linker (HALVEX_LINKER: auto picks lld, then mold, when the
#     compiler takes them; "default" keeps the system's);
#   - HALVEX_DEBUG_INFO=lines: line tables only (-g1): sanitizer reports keep
#     their file:line, the objects shrink and link faster; "full" (-g) for
#     debugging. (-gsplit-dwarf would link faster still, but the sanitizers'
#     symbolizer then loses the lines.)
set(HALVEX_LINKER auto CACHE STRING "Linker: auto (lld or mold when found), lld, mold, gold or default")
set(HALVEX_DEBUG_INFO full CACHE STRING "Debug information: full (-g) or lines (-g1)")

# Before the first target: the linker and the debug information level.
function(halvex_build_options)
  if(HALVEX_DEBUG_INFO STREQUAL "lines")
    foreach(lang CXX C)
      foreach(config DEBUG RELWITHDEBINFO)
        string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" flags "${CMAKE_${lang}_FLAGS_${config}}")
        set(CMAKE_${lang}_FLAGS_${config} "${flags}" PARENT_SCOPE)
      endforeach()
    endforeach()
  elseif(NOT HALVEX_DEBUG_INFO STREQUAL "full")
    message(FATAL_ERROR "HALVEX_DEBUG_INFO=${HALVEX_DEBUG_INFO}: full or lines")
  endif()

  include(CheckLinkerFlag)
  if(HALVEX_LINKER STREQUAL "default")
    return()
  elseif(HALVEX_LINKER STREQUAL "auto")
    set(candidates lld mold)
  else()
    set(candidates ${HALVEX_LINKER})
  endif()
  foreach(linker ${candidates})
    check_linker_flag(CXX "-fuse-ld=${linker}" HALVEX_LINKER_${linker}_WORKS)
    if(HALVEX_LINKER_${linker}_WORKS)
      add_link_options("-fuse-ld=${linker}")
      return()
    endif()
  endforeach()
  if(NOT HALVEX_LINKER STREQUAL "auto")
    message(FATAL_ERROR "HALVEX_LINKER=${HALVEX_LINKER}: the compiler cannot link with it")
  endif()
endfunction()
