# Run by ctest when it reads the test list: registers one test per group of
# GoogleTest suites of a test program (`--gtest_filter=<suite>.*:<suite>.*`),
# so that the group's tests share one process. Listing is redone only when the program is newer
# than the list it wrote last.
#
# Set by the include file that halvex_discover_suites() generates:
#   HALVEX_SUITES_EXE      the test program
#   HALVEX_SUITES_FILE     where the add_test() lines are kept
#   HALVEX_SUITES_LABELS   ctest labels for every suite
#   HALVEX_SUITES_PREFIX   name of the test that reports a program not built
if(NOT EXISTS "${HALVEX_SUITES_EXE}")
  add_test("${HALVEX_SUITES_PREFIX}_NOT_BUILT" "${HALVEX_SUITES_EXE}")
  return()
endif()

if(NOT EXISTS "${HALVEX_SUITES_FILE}" OR "${HALVEX_SUITES_EXE}" IS_NEWER_THAN "${HALVEX_SUITES_FILE}")
  # Listing an instrumented program's tests can take seconds on a busy machine.
  set(ENV{QT_QPA_PLATFORM} offscreen)
  execute_process(COMMAND "${HALVEX_SUITES_EXE}" --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${HALVEX_SUITES_EXE} failed (${rc}):\n${listing}\n${errors}")
  endif()

  set(suites "")
  set(suite "")
  # A parameter printed after a test's name may hold ";" or a lone "[", which
  # would split or join the list's items; names never hold either.
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "[" "<" listing "${listing}")
  string(REPLACE "]" ">" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      # "Suite." or "Prefix/Suite/0.  # TypeParam = int"
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(count_${suite} 0)
    elseif(line MATCHES "^  ([^ ]+)" AND suite)
      if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
        math(EXPR count_${suite} "${count_${suite}} + 1")
      endif()
    endif()
  endforeach()

  # A group keeps a core busy: it takes two of ctest's slots, and
  # scripts/test.sh gives ctest two slots a core, so that the tests that
  # mostly wait on windows and servers (Xvfb, roads: one slot) run beside
  # them (cmake/Halvex.cmake, halvex_xvfb_test).
  #
  # Suites share a process in groups of about 48 tests: an
  # instrumented program takes up to a second to start, and a process for
  # each of some 1,200 suites was a quarter of the suite's time on two cores.
  # A group is named "<program>:<suite>+<suite>..." (halvex_net_tests:
  # "net:TlsTest+TcpServerTest"), so that `ctest -R <suite>` still finds a
  # suite; two programs may have suites of one name.
  set(group_size 48)
  string(REGEX REPLACE "^halvex_(.*)_tests$" "\\1" program "${HALVEX_SUITES_PREFIX}")
  set(groups "")
  set(group "")
  set(group_count 0)
  foreach(suite IN LISTS suites)
    if(count_${suite} EQUAL 0)
      continue()
    endif()
    math(EXPR together "${group_count} + ${count_${suite}}")
    if(group AND together GREATER group_size)
      list(APPEND groups "${group}")
      set(group "")
      set(together ${count_${suite}})
    endif()
    if(group)
      string(APPEND group "+${suite}")
    else()
      set(group "${suite}")
    endif()
    set(group_count ${together})
    set(tests_${group} ${together})
  endforeach()
  if(group)
    list(APPEND groups "${group}")
  endif()

  set(content "")
  foreach(group IN LISTS groups)
    string(REPLACE "+" ".*:" filter "${group}.*")
    # Each test of the group keeps the five minutes it had in a process of its own.
    math(EXPR limit "300 * ${tests_${group}}")
    if(limit GREATER 1500)
      set(limit 1500)
    endif()
    string(APPEND content
      "add_test([==[${program}:${group}]==] [==[${HALVEX_SUITES_EXE}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${program}:${group}]==] PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT ${limit}"
      " PROCESSORS 2")
    if(HALVEX_SUITES_LABELS)
      string(APPEND content " LABELS [==[${HALVEX_SUITES_LABELS}]==]")
    endif()
    string(APPEND content ")\n")
  endforeach()
  file(WRITE "${HALVEX_SUITES_FILE}" "${content}")
endif()
include("${HALVEX_SUITES_FILE}")
