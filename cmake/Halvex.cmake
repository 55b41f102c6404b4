# halvex_library(<target> [ROOMS <sub-folders...>] [DEPS <targets...>] [EXCLUDE <files...>]
#                [TEST_LABELS <labels...>])
#   A static library from the folder's *.cpp files and those of its rooms
#   (sub-folders, one per window family, that belong to the same library),
#   tests, benchmarks and fuzz targets left out; EXCLUDE names a file by its
#   name or by its path from the folder. Its tests are the folder's *_test.cpp files,
#   linked into one executable <target>_tests and registered with ctest
#   (with the ctest labels given; "timing": scripts/stress.sh repeats them);
#   its benchmarks are the folder's *_bench.cpp files, one <target>_bench.
function(halvex_library target)
  cmake_parse_arguments(ARG "" "" "ROOMS;DEPS;TEST_DEPS;EXCLUDE;TEST_LABELS" ${ARGN})
  set(globs "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(room ${ARG_ROOMS})
    list(APPEND globs "${CMAKE_CURRENT_SOURCE_DIR}/${room}/*.cpp")
  endforeach()
  file(GLOB all_sources CONFIGURE_DEPENDS ${globs})
  set(lib_sources "")
  set(test_sources "")
  set(bench_sources "")
  foreach(src ${all_sources})
    get_filename_component(name "${src}" NAME)
    file(RELATIVE_PATH rel "${CMAKE_CURRENT_SOURCE_DIR}" "${src}")
    if(name IN_LIST ARG_EXCLUDE OR rel IN_LIST ARG_EXCLUDE)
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
    add_library(${target} ${HALVEX_LIBRARY_TYPE} ${lib_sources})
    if(HALVEX_SHARED_LIBS)
      install(TARGETS ${target} LIBRARY DESTINATION lib/halvex)
    endif()
    if(HALVEX_UNITY_LIBS AND NOT target IN_LIST HALVEX_UNITY_LIBS_EXCEPT)
      halvex_unity(${target} ${HALVEX_UNITY_LIB_BATCH} ${lib_sources})
    endif()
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
    target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_TEST_DEPS} GTest::gmock halvex_test_main)
    target_compile_definitions(${target}_tests PRIVATE
      HALVEX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      HALVEX_SHARED_DATA="${HALVEX_SHARED_DATA}")
    if(HALVEX_UNITY_TESTS)
      halvex_unity(${target}_tests ${HALVEX_UNITY_BATCH} ${test_sources})
    endif()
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

  if(HALVEX_BENCHMARKS AND benchmark_FOUND AND HALVEX_TEST_SUPPORT AND bench_sources)
    add_executable(${target}_bench ${bench_sources})
    # A tests-off build has no test support libraries: a benchmark links
    # those that the build has.
    set(bench_deps "")
    foreach(dep ${ARG_TEST_DEPS})
      list(APPEND bench_deps "$<TARGET_NAME_IF_EXISTS:${dep}>")
    endforeach()
    target_link_libraries(${target}_bench PRIVATE ${target} ${bench_deps} benchmark::benchmark_main)
    target_compile_definitions(${target}_bench PRIVATE
      HALVEX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      HALVEX_SHARED_DATA="${HALVEX_SHARED_DATA}")
  endif()
endfunction()

# How ctest runs the test programs: "suite" (the default) gives each group of
# GoogleTest suites, about 24 tests, one process (cmake/HalvexSuites.cmake);
# "test" gives every test its own (each instrumented process takes up to a
# second to start, which doubles the run on two cores).
set(HALVEX_TEST_PROCESS "suite" CACHE STRING "One process per test suite (suite) or per test (test)")
set_property(CACHE HALVEX_TEST_PROCESS PROPERTY STRINGS suite test)
set(HALVEX_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/HalvexSuites.cmake")

# halvex_discover_suites(<test program target> [LABELS <labels...>])
#   Registers one ctest test per group of suites of the program, named after
#   its suites, listed when ctest starts (cmake/HalvexSuites.cmake).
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

# halvex_xvfb_test(<name> <executable target> [ALONE] [TIMEOUT <seconds>] [ARGS <args...>])
#   Runs a test binary on a real X display (an Xvfb of its own through
#   cmake/run_on_xvfb.sh, Qt on xcb): screenshots and keyboard tests with real key events. Exit code 77
#   (no X server could start) counts as skipped. Labelled "xvfb". ARGS go to the
#   binary (for example a --gtest_filter, to give a test a process of its own).
#   It takes one of ctest's slots: it mostly waits on its windows, while a
#   test program's group of suites takes two (cmake/HalvexSuites.cmake).
#
#   Entries of one program whose ARGS are a single positive --gtest_filter
#   share a process and an X server in groups of HALVEX_XVFB_GROUP, in the
#   order they were named: an instrumented program spends over a second
#   starting and leaving (its libraries' sanitizer data relocated, scanned
#   for leaks), and 300 such starts were a fifth of the suite on two cores. A
#   group is named after its entries joined by "+", so `ctest -R <entry>`
#   still finds it. Road programs keep a process an entry: each of their
#   cases starts the real programs anyway and waits on them.
#   ALONE keeps an entry in a process of its own (a case that starts the whole
#   program, as a user does, once a process). -DHALVEX_TEST_PROCESS=test
#   gives every entry its own process again.
set(HALVEX_CMAKE_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(HALVEX_XVFB_GROUP 8 CACHE STRING "Xvfb entries of one program in one process")
function(halvex_xvfb_test name target)
  cmake_parse_arguments(ARG "ALONE" "TIMEOUT" "ARGS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  list(LENGTH ARG_ARGS arg_count)
  if(HALVEX_XVFB_GROUP GREATER 1 AND NOT HALVEX_TEST_PROCESS STREQUAL "test" AND NOT target MATCHES "road" AND NOT ARG_ALONE
     AND arg_count EQUAL 1 AND ARG_ARGS MATCHES "^--gtest_filter=([^-]+)$")
    get_property(targets DIRECTORY PROPERTY HALVEX_XVFB_TARGETS)
    if(NOT targets)
      cmake_language(DEFER CALL halvex_add_xvfb_groups)
    endif()
    if(NOT target IN_LIST targets)
      set_property(DIRECTORY APPEND PROPERTY HALVEX_XVFB_TARGETS ${target})
    endif()
    set_property(DIRECTORY APPEND PROPERTY HALVEX_XVFB_ENTRIES_${target} "${name}|${CMAKE_MATCH_1}|${ARG_TIMEOUT}")
    return()
  endif()
  _halvex_add_xvfb_test(${name} ${target} ${ARG_TIMEOUT} ${ARG_ARGS})
endfunction()

function(_halvex_add_xvfb_test name target timeout)
  add_test(NAME ${name}
    COMMAND "${HALVEX_CMAKE_DIR}/run_on_xvfb.sh" $<TARGET_FILE:${target}> ${ARGN})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb" SKIP_RETURN_CODE 77 TIMEOUT ${timeout} LABELS xvfb)
endfunction()

# At the end of a folder: its grouped Xvfb entries as tests, each group's
# time limit the sum of its entries'.
function(halvex_add_xvfb_groups)
  get_property(targets DIRECTORY PROPERTY HALVEX_XVFB_TARGETS)
  foreach(target IN LISTS targets)
    get_property(entries DIRECTORY PROPERTY HALVEX_XVFB_ENTRIES_${target})
    list(LENGTH entries count)
    set(start 0)
    while(start LESS count)
      list(SUBLIST entries ${start} ${HALVEX_XVFB_GROUP} group)
      set(names "")
      set(filters "")
      set(timeout 0)
      foreach(entry IN LISTS group)
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 entry_name)
        list(GET parts 1 entry_filter)
        list(GET parts 2 entry_timeout)
        list(APPEND names ${entry_name})
        list(APPEND filters ${entry_filter})
        math(EXPR timeout "${timeout} + ${entry_timeout}")
      endforeach()
      list(JOIN names "+" group_name)
      list(JOIN filters ":" group_filter)
      _halvex_add_xvfb_test(${group_name} ${target} ${timeout} "--gtest_filter=${group_filter}")
      math(EXPR start "${start} + ${HALVEX_XVFB_GROUP}")
    endwhile()
  endforeach()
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

# g++ collects its garbage once its heap has grown past a floor, by default
# 128 MB: a unity file's heap grows well past it, and its compile spent a tenth
# of its time collecting. A floor of 512 MB took 7 to 15 % off a compile,
# for about 100 to 300 MB more memory at its peak (0: g++'s own floor).
set(HALVEX_GCC_HEAP_FLOOR_KB 524288 CACHE STRING "g++'s heap size before its first garbage collection, in kB (0: its default)")

# Before the first target: the linker, the debug information level and the
# compiler's heap.
function(halvex_build_options)
  halvex_small_build()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND HALVEX_GCC_HEAP_FLOOR_KB GREATER 0)
    add_compile_options(--param=ggc-min-heapsize=${HALVEX_GCC_HEAP_FLOOR_KB})
  endif()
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

# A small build tree (HALVEX_SMALL_BUILD, what scripts/test.sh uses): the
# sanitizers' data (a source location or type for every check) makes most of
# an object file, and in a position-independent program every pointer in it
# also needs a dynamic relocation (a third of a test program). So:
#   - programs are linked without PIE (no dynamic relocations to keep);
#   - debug sections are compressed (zlib), in objects and programs; gdb and
#     the sanitizers' symbolizers read them, reports keep their file:line;
#   - static libraries are thin archives (they name the object files instead
#     of holding a second copy of them).
option(HALVEX_SMALL_BUILD "Small build tree: programs without PIE, compressed debug sections, thin archives" OFF)

# The test tree's libraries as shared objects (HALVEX_SHARED_LIBS, what
# scripts/test.sh uses): every test program of a folder copied all the static
# libraries it needs, over 100 MB of sanitizer code and data each, about 160
# times; shared, each library is in the tree once and a link reads only its
# own objects. The programs find them by their run path, in the build tree
# and, installed, in lib/halvex beside bin/.
option(HALVEX_SHARED_LIBS "Build the project's libraries as shared objects" OFF)
if(HALVEX_SHARED_LIBS)
  set(HALVEX_LIBRARY_TYPE SHARED)
  # Static helpers (the test harness, the build paths) go into them too.
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  set(CMAKE_INSTALL_RPATH "$ORIGIN/../lib/halvex")
else()
  set(HALVEX_LIBRARY_TYPE STATIC)
endif()

# AddressSanitizer's checks of global variables (HALVEX_ASAN_GLOBALS): a
# redzone and a descriptor for every global, UBSan's per-check records among
# them, over half of a statically linked test program (the static tree 28 GB
# instead of 15); with shared libraries each one is paid once. Without them
# an overflow of a global array goes unseen.
option(HALVEX_ASAN_GLOBALS "With the sanitizers, check the bounds of global variables" OFF)
if(HALVEX_SANITIZE AND NOT HALVEX_ASAN_GLOBALS)
  add_compile_options(--param=asan-globals=0)
endif()

# Test programs built as unity files (HALVEX_UNITY_TESTS, what scripts/test.sh
# uses): every test file reads the GoogleTest and GMock headers, about half of
# a test file's compile time; a unity file of HALVEX_UNITY_BATCH test files
# reads them once. A file that clashes with a neighbour (two files'
# anonymous namespaces define the same name; a `using namespace ui` makes a
# later file's `testing::` ambiguous) is compiled on its own:
# HALVEX_UNITY_ALONE lists them, test and library files, by path from the
# source folder. The list errs on the safe side: a file may leave it once its
# batch compiles with it. A library file is listed for a clash with any file
# of its library (see the list), whatever their batches now: a file moved
# within its library then meets no clash; a new clash shows as a
# redefinition or an ambiguity in the batch's compile.
option(HALVEX_UNITY_TESTS "Compile a test program's files in unity batches" OFF)
set(HALVEX_UNITY_BATCH 16 CACHE STRING "Test files in one unity file")
set(HALVEX_UNITY_PROGRAM_BATCH 8 CACHE STRING "Files of a road or Xvfb program in one unity file")
# Libraries the same way (HALVEX_UNITY_LIBS, what scripts/test.sh uses): the
# standard and Qt headers are over half of a library file's compile, and a
# cold build on two cores spends half its time in the libraries' files. Off
# by default: a developer's build keeps one object per file, so an edit
# recompiles one file and an error names it. A batch also changes what a
# static library's object brings into a link: a program then gets a whole
# batch's registrations and symbols, not one file's.
option(HALVEX_UNITY_LIBS "Compile a library's files in unity batches" OFF)
set(HALVEX_UNITY_LIB_BATCH 8 CACHE STRING "Library files in one unity file")
# Libraries kept one object per file: a fuzz target links single objects of
# them without the windows layer (client/protocol/records/run_fuzz.sh), and a
# batch would bring in a neighbour that needs Qt.
set(HALVEX_UNITY_LIBS_EXCEPT halvex_patrons)
# The output library: its text formatter's fuzz target takes single objects
# beside the printer's, which needs Qt.
list(APPEND HALVEX_UNITY_LIBS_EXCEPT halvex_output)
set(HALVEX_UNITY_ALONE
  client/app/keyboard/circulation_menu_keyboard_test.cpp
  client/app/keyboard/main_menu_keys_keyboard_test.cpp
  client/app/keyboard/tarvik_menu_keyboard_test.cpp
  client/app/road/catalogue_second_walk_road_test.cpp
  client/app/road/catalogue_third_walk_road_test.cpp
  client/app/road/desk_second_walk_road_test.cpp
  client/app/road/fund_accounts_road_test.cpp
  client/app/road/lost_connection_road_test.cpp
  client/app/road/offline_upload_road_test.cpp
  client/app/road/order_locations_road_test.cpp
  client/circ/patron_editor/patron_editor_dunq_keyboard_test.cpp
  client/app/currency_server_test.cpp
  client/cat/editor/editor_commands_test.cpp
  client/cat/record_files_test.cpp
  client/cat/fields/fixed_field_file_test.cpp
  client/cat/fixedfield/fixed_field_editor_test.cpp
  client/circ/receipts/circ_printout_config_test.cpp
  client/circ/receipts/receipt_formatter_test.cpp
  client/connect/questions_test.cpp
  client/connect/server_list_test.cpp
  client/connect/version_info_test.cpp
  client/shell/general_data_module_test.cpp
  client/opac/search/expert_search_parser_test.cpp
  client/opac/opac_module_test.cpp
  client/opac/search/search_filters_test.cpp
  client/output/formatters/text_formatter_test.cpp
  client/output/record_commands_test.cpp
  client/parameters/acquisitions_parameters_test.cpp
  client/parameters/circulation_parameters_test.cpp
  client/parameters/isbn_prefix_parameters_test.cpp
  client/parameters/parameter_flags_test.cpp
  client/parameters/parameter_retriever_test.cpp
  client/parameters/permissions_test.cpp
  client/parameters/tag_permissions_test.cpp
  client/protocol/add_response_test.cpp
  client/protocol/ber/ber_codec_test.cpp
  client/protocol/cat/es_update_test.cpp
  offline/transaction_windows_test.cpp
  client/protocol/connection/connection_parameters_test.cpp
  client/protocol/halvex_ini_file_test.cpp
  client/protocol/management/holdings_loopback_test.cpp
  client/protocol/query_test.cpp
  client/protocol/records/catalogue/export_copies_test.cpp
  client/protocol/records/generic_record_test.cpp
  client/protocol/records/grs1_element_test.cpp
  client/protocol/records/grs1_tag_adapter_test.cpp
  client/protocol/records/iso2709_test.cpp
  client/protocol/records/catalogue/marc_general_adapter_test.cpp
  client/protocol/records/catalogue/opac_record_test.cpp
  client/protocol/records/catalogue/record_file_test.cpp
  client/protocol/records/catalogue/record_permissions_test.cpp
  client/protocol/records/system_fields_test.cpp
  client/protocol/records/tag_factory_test.cpp
  client/protocol/search/api_search_test.cpp
  client/protocol/secret_box_test.cpp
  client/views/item_combiner_test.cpp
  client/views/marc_view_test.cpp
  client/views/patron_combiners_test.cpp
  components/currency_edit_test.cpp
  components/halvex_grids_test.cpp
  platform/net/tcp_client_test.cpp
  platform/net/tcp_server_test.cpp
  platform/ui/forms_test.cpp
  server/acquisitions/orders_test.cpp
  server/circulation/circulation_test.cpp
  server/server_test.cpp
  utilities/char_mapper_oracle_test.cpp
  utilities/char_mapper_test.cpp
  utilities/language/form_translator_test.cpp
  utilities/language/language_table_test.cpp
  utilities/partial_interface_test.cpp
  utilities/settings/cataloging_registry_test.cpp
  utilities/settings/other_settings_test.cpp
  utilities/settings/printer_configuration_test.cpp
  # Library files: each has a file-local name (anonymous namespace, static)
  # that another file of its library defines too, or that a header declares
  # in the same namespace (or in ui, which many files use); or it reads a
  # header that declares a type which another header, read by another file
  # of its library, declares too.
  client/app/library_members_lookup.cpp
  client/app/program_services.cpp
  client/app/show_group_services.cpp
  client/cat/card_preview_form.cpp
  client/cat/cataloging_commands.cpp
  client/cat/editor/archive_records_form.cpp
  client/cat/editor/editor_manager.cpp
  client/cat/editor/editor_merge.cpp
  client/cat/editor/editor_output.cpp
  client/cat/editor/editor_surface.cpp
  client/cat/editor/record_validation.cpp
  client/cat/editor_list.cpp
  client/cat/fields/fixed_field_file.cpp
  client/cat/fields/fixed_fields.cpp
  client/cat/fixedfield/fixed_field_editor.cpp
  client/cat/holdings_relinker.cpp
  client/cat/items/batch_item_editor.cpp
  client/cat/items/item_booking_form.cpp
  client/cat/items/item_booking_record.cpp
  client/cat/items/item_information/item_information_form.cpp
  client/cat/items/item_information/item_information_commands.cpp
  client/cat/items/item_information/item_information_editing.cpp
  client/cat/items/item_information/item_information_pages.cpp
  client/cat/items/item_record.cpp
  client/cat/items/item_update_services.cpp
  client/cat/items/lost_damaged_cost.cpp
  client/cat/items/lost_damaged_form.cpp
  client/cat/items/lost_damaged_record.cpp
  client/cat/marc_label_editor.cpp
  client/cat/marc_label_language_editor.cpp
  client/cat/record_files.cpp
  client/charset/charset_lists.cpp
  client/charset/source_charset_loader.cpp
  client/circ/desk/checkout_form.cpp
  client/circ/desk/checkout_commands.cpp
  client/circ/desk/checkout_dialogs.cpp
  client/circ/desk/checkout_limits_page.cpp
  client/circ/desk/checkout_scanning.cpp
  client/circ/desk/checkout_sessions.cpp
  client/circ/desk/checkout_limits.cpp
  client/circ/patron_info/circ_pat_info_commands.cpp
  client/circ/patron_info/circ_pat_info_form.cpp
  client/circ/desk/circ_renew_form.cpp
  client/circ/desk/patron_access.cpp
  client/circ/patron_editor/patron_address_labels.cpp
  client/circ/patron_editor/patron_alerts.cpp
  client/circ/patron_editor/patron_editor_dunq.cpp
  client/circ/patron_editor/patron_editor_dunq_commands.cpp
  client/circ/patron_editor/patron_editor_dunq_loading.cpp
  client/circ/patron_editor/patron_editor_dunq_pages.cpp
  client/circ/patron_editor/patron_editor_dunq_saving.cpp
  client/circ/patrons/patron_fields.cpp
  client/circ/receipts/ckin_receipt_formatter.cpp
  client/circ/receipts/ckout_receipt_formatter.cpp
  client/circ/receipts/fine_receipt_formatter.cpp
  client/circ/patron_editor/zirp_info.cpp
  client/connect/access_control_forms.cpp
  client/connect/connect.cpp
  client/opac/headings/browse_form.cpp
  client/opac/search/expert_search_parser.cpp
  client/opac/headings/heading_list_form.cpp
  client/opac/headings/heading_text.cpp
  client/opac/holdings/holdings_formatter.cpp
  client/opac/holdings/item_list_frame.cpp
  client/opac/holdings/item_list_host_form.cpp
  client/opac/opac_commands.cpp
  client/opac/record_view/record_view_changes.cpp
  client/opac/record_view/record_view_form.cpp
  client/opac/record_view/record_view_seams.cpp
  client/opac/narrowing/refine_search_form.cpp
  client/opac/narrowing/saved_list_search_form.cpp
  client/opac/narrowing/saved_list_utils.cpp
  client/opac/search/search_filters.cpp
  client/opac/search/search_form.cpp
  client/opac/search/search_link.cpp
  client/opac/search/search_start.cpp
  client/opac/state_records/search_state_records_form.cpp
  client/opac/search/titles_search_manager.cpp
  client/opac/state_records/view_state_records_form.cpp
  client/protocol/access_control.cpp
  client/protocol/ber/ber_codec.cpp
  client/protocol/ber/ber_codec_writer.cpp
  client/protocol/cat/extended_services.cpp
  client/protocol/cat/library_symbol_messages.cpp
  client/protocol/circ/circ_wire.cpp
  client/protocol/circ/patron_activity_record.cpp
  client/protocol/connection/socket_session.cpp
  client/protocol/diag_rec.cpp
  client/protocol/param_messages.cpp
  client/protocol/records/grs1_element.cpp
  client/protocol/records/catalogue/marc_general_adapter.cpp
  client/protocol/records/catalogue/marc_labels.cpp
  client/protocol/records/circulation/patron_secrets.cpp
  client/protocol/records/schema_factory.cpp
  client/protocol/records/system_fields.cpp
  client/protocol/records/typed_tags.cpp
  client/protocol/scan_messages.cpp
  client/protocol/search_messages.cpp
  client/protocol/secret_box.cpp
  client/protocol/server_entry.cpp
  client/protocol/xar_record.cpp
  client/views/labeled_display_row.cpp
  client/views/marc_field_formatters.cpp
  client/views/marc_view.cpp
  client/views/patron_combiners.cpp
  client/views/view.cpp
  components/numeric_edit.cpp
  platform/net/http_get.cpp
  platform/net/tcp_server.cpp
  platform/ui/std_ctrls.cpp
  platform/ui/strings.cpp
  platform/ui/tab_set.cpp
  platform/ui/types.cpp
  server/acquisitions/claim_store.cpp
  server/acquisitions/fund_transfers.cpp
  server/acquisitions/order_numbers.cpp
  server/catalogue.cpp
  server/catalogue/cat_updates.cpp
  server/catalogue/heading_service.cpp
  server/catalogue/item_units.cpp
  server/catalogue/library_symbols.cpp
  server/catalogue/linked_records.cpp
  server/catalogue/opac_record_extras.cpp
  server/catalogue/saved_lists.cpp
  server/catalogue/title_states.cpp
  server/circulation/checkin_cases.cpp
  server/circulation/circ_history.cpp
  server/circulation/circulation.cpp
  server/circulation/circulation_checkin.cpp
  server/circulation/circulation_checkout.cpp
  server/circulation/circulation_offline.cpp
  server/circulation/circulation_search.cpp
  server/circulation/demo_patrons.cpp
  server/circulation/lost_damaged.cpp
  server/circulation/patron_activity.cpp
  server/circulation/patron_updates.cpp
  server/circulation/renewals.cpp
  server/circulation/requests.cpp
  server/circulation/reserves.cpp
  server/extended_services.cpp
  server/iso_record.cpp
  server/item_records.cpp
  server/opac_records.cpp
  server/session.cpp
  server/session_results.cpp
  server/session_search.cpp
  utilities/charset_table.cpp
  utilities/message_lookup.cpp
)
# Files of that list that still compile with each other, a unity file of
# each group (cmake/unity_groups.cmake, made by scripts/unity-groups.py,
# which also keeps apart files where one's file-local name is a name
# another defines or calls). A file that leaves the list leaves its group.
# Off, every file of the list compiles alone, as scripts/unity-groups.py
# needs them to find the groups anew.
option(HALVEX_UNITY_GROUPING "Compile the groups of cmake/unity_groups.cmake as unity files" ON)
set(HALVEX_UNITY_GROUPS "")
if(HALVEX_UNITY_GROUPING)
  include("${CMAKE_CURRENT_LIST_DIR}/unity_groups.cmake")
endif()
set(_halvex_group 0)
foreach(_halvex_members IN LISTS HALVEX_UNITY_GROUPS)
  string(REPLACE "|" ";" _halvex_members "${_halvex_members}")
  foreach(_halvex_member IN LISTS _halvex_members)
    set(HALVEX_UNITY_GROUP_OF_${_halvex_member} ${_halvex_group})
  endforeach()
  set(HALVEX_UNITY_GROUP_${_halvex_group} ${_halvex_members})
  math(EXPR _halvex_group "${_halvex_group} + 1")
endforeach()

# The unity files are our own rather than CMake's UNITY_BUILD: CMake's name
# each file by its absolute path, so a compiler cache could never serve them
# to a clone in another folder. Ours name them from the source root (an
# include path of every library and test program).
# halvex_unity(<target> <files per batch> <sources...>)
function(halvex_unity target size)
  halvex_unity_in(${target} "${CMAKE_CURRENT_SOURCE_DIR}" ${size} ${ARGN})
endfunction()

# halvex_unity_in(<target> <the target's source folder> <files per batch> <sources...>)
function(halvex_unity_in target dir size)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(batch "")
  set(index 0)
  set(count 0)
  set(rels "")
  foreach(src ${ARGN})
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${src}")
    list(APPEND rels "${rel}")
  endforeach()
  set(groups "")
  foreach(src ${ARGN} "")
    if(src)
      file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${src}")
      if(rel IN_LIST HALVEX_UNITY_ALONE)
        # In a group of such files when the whole group is this target's.
        set(group "${HALVEX_UNITY_GROUP_OF_${rel}}")
        if(NOT group STREQUAL "" AND NOT group IN_LIST groups)
          set(whole TRUE)
          foreach(member IN LISTS HALVEX_UNITY_GROUP_${group})
            if(NOT member IN_LIST rels)
              set(whole FALSE)
            endif()
          endforeach()
          if(whole)
            list(APPEND groups ${group})
          endif()
        endif()
        continue()
      endif()
      string(APPEND batch "#include \"${rel}\"\n")
      set_source_files_properties("${src}" DIRECTORY "${dir}" PROPERTIES HEADER_FILE_ONLY ON)
      math(EXPR count "${count} + 1")
    endif()
    if(count GREATER 0 AND (count EQUAL size OR NOT src))
      set(unity "${binary_dir}/${target}_unity/unity_${index}.cpp")
      file(GENERATE OUTPUT "${unity}" CONTENT "// Generated by cmake/Halvex.cmake (halvex_unity).\n${batch}")
      target_sources(${target} PRIVATE "${unity}")
      set(batch "")
      set(count 0)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  foreach(group IN LISTS groups)
    set(batch "")
    foreach(member IN LISTS HALVEX_UNITY_GROUP_${group})
      string(APPEND batch "#include \"${member}\"\n")
      set_source_files_properties("${CMAKE_SOURCE_DIR}/${member}" DIRECTORY "${dir}" PROPERTIES HEADER_FILE_ONLY ON)
    endforeach()
    set(unity "${binary_dir}/${target}_unity/unity_group_${group}.cpp")
    file(GENERATE OUTPUT "${unity}" CONTENT "// Generated by cmake/Halvex.cmake (halvex_unity, cmake/unity_groups.cmake).\n${batch}")
    target_sources(${target} PRIVATE "${unity}")
  endforeach()
endfunction()

# Before the first target (in halvex_build_options, whose caller gets the
# archive rules).
macro(halvex_small_build)
  if(HALVEX_SMALL_BUILD)
    add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>")
    include(CheckCXXCompilerFlag)
    check_cxx_compiler_flag(-gz=zlib HALVEX_GZ_WORKS)
    if(HALVEX_GZ_WORKS)
      # Objects keep their line tables compressed; the linked programs and
      # libraries do not: the sanitizers' symbolizer inflates every loaded
      # module's sections once a process reports or matches a leak
      # suppression, about 0.3 s of a client start, for some 6 % more disk.
      add_compile_options(-gz=zlib)
      add_link_options(-Wl,--compress-debug-sections=none)
    endif()
    foreach(lang CXX C)
      set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qc --thin <TARGET> <LINK_FLAGS> <OBJECTS>" PARENT_SCOPE)
      set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> q --thin <TARGET> <LINK_FLAGS> <OBJECTS>" PARENT_SCOPE)
    endforeach()
  endif()
endmacro()

# Precompiled headers (HALVEX_PCH): the standard library's headers, and for
# the test programs GoogleTest's and GMock's, are about two seconds of every
# file's compile, parsed again in each of some 850 files. Three small targets
# precompile them once each, one for every set of flags a file is compiled
# with (a program's -fPIE, a library's -fPIC; a header precompiled with other
# flags is refused, and -Werror makes that an error rather than a slow
# build), and every target of the project reuses the one that fits. Only
# system headers go in, so the precompiled file is the same in any clone and
# the compiler cache serves it as it serves the objects. Qt's targets are
# left out: Qt adds -fPIC to the programs that link it. Only the test build
# uses them (scripts/test.sh): optimised (-O2), g++ 12 then reports its false
# bounds warnings from inside the precompiled standard headers, which it
# keeps quiet about in headers read as system headers.
option(HALVEX_PCH "Precompile the standard and GoogleTest headers once for every target" OFF)
set(HALVEX_PCH_STD
  <algorithm> <array> <atomic> <chrono> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <ctime>
  <deque> <filesystem> <fstream> <functional> <iomanip> <iostream> <iterator> <limits> <list> <map>
  <memory> <mutex> <numeric> <optional> <set> <span> <sstream> <stdexcept> <string> <string_view>
  <thread> <tuple> <type_traits> <unordered_map> <unordered_set> <utility> <variant> <vector>)

# halvex_precompiled_headers(): run once, after every folder is added and
# before halvex_relocatable_paths.
function(halvex_precompiled_headers)
  if(NOT HALVEX_PCH)
    return()
  endif()
  set(pch_dir "${CMAKE_BINARY_DIR}/pch")
  file(GENERATE OUTPUT "${pch_dir}/pch_program.cpp" CONTENT "int main() { return 0; }\n")
  file(GENERATE OUTPUT "${pch_dir}/pch_library.cpp" CONTENT "// The library headers' precompiling target.\n")
  # The build paths' declaration (halvex_relocatable_paths) comes first in
  # every file that uses the paths; inside the precompiled header it is.
  set(paths "<cmake/halvex_build_paths.h>")
  add_executable(halvex_pch_program "${pch_dir}/pch_program.cpp")
  target_precompile_headers(halvex_pch_program PRIVATE ${paths} ${HALVEX_PCH_STD})
  add_library(halvex_pch_library STATIC "${pch_dir}/pch_library.cpp")
  target_precompile_headers(halvex_pch_library PRIVATE ${paths} ${HALVEX_PCH_STD})
  set(donors halvex_pch_program halvex_pch_library)
  if(HALVEX_TESTS)
    add_executable(halvex_pch_test "${pch_dir}/pch_program.cpp")
    target_precompile_headers(halvex_pch_test PRIVATE ${paths} ${HALVEX_PCH_STD} <gmock/gmock.h> <gtest/gtest.h>)
    target_link_libraries(halvex_pch_test PRIVATE GTest::gmock)
    list(APPEND donors halvex_pch_test)
  endif()
  foreach(donor IN LISTS donors)
    target_include_directories(${donor} PRIVATE "${CMAKE_SOURCE_DIR}")
  endforeach()

  halvex_collect_targets("${CMAKE_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    if(target IN_LIST donors)
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    if(imported OR NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    if(NOT sources)
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    if(links MATCHES "Qt6::")
      continue()
    endif()
    if(type STREQUAL "EXECUTABLE")
      if(HALVEX_TESTS AND links MATCHES "GTest::|halvex_test_main|halvex_ui_testing")
        set(donor halvex_pch_test)
      else()
        set(donor halvex_pch_program)
      endif()
    else()
      set(donor halvex_pch_library)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${donor})
    set_property(TARGET ${target} PROPERTY HALVEX_PCH_PATHS TRUE)
  endforeach()
endfunction()

# halvex_unity_programs(): run once, after every folder is added. The test
# programs made of several files outside halvex_library (the roads, the
# modules' shared Xvfb programs) in unity batches too, as HALVEX_UNITY_TESTS
# does for the libraries' test programs: most of such a file's compile is
# the code every file instantiates again from the same templates.
function(halvex_unity_programs)
  if(NOT HALVEX_UNITY_TESTS)
    return()
  endif()
  halvex_collect_targets("${CMAKE_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links OR NOT links MATCHES "halvex_test_main")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    set(files "")
    foreach(src IN LISTS sources)
      if(src MATCHES "_unity/")
        set(files "")
        break()
      endif()
      if(src MATCHES "\\.cpp$" AND NOT src MATCHES "\\$<")
        cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY "${dir}" NORMALIZE OUTPUT_VARIABLE path)
        list(APPEND files "${path}")
      endif()
    endforeach()
    list(LENGTH files count)
    if(count LESS 2)
      continue()
    endif()
    halvex_unity_in(${target} "${dir}" ${HALVEX_UNITY_PROGRAM_BATCH} ${files})
  endforeach()
endfunction()

# halvex_link_server_testing(): run once, after every folder is added.
#   Every test or benchmark program that links the server (directly or
#   through a library) links its tests' helpers too (server/CMakeLists.txt),
#   whichever folder defines it: the helpers' header is read through many
#   other tests' headers, so no list of the programs would stay right.
function(_halvex_reaches target wanted out)
  set(seen "")
  set(queue ${target})
  set(found "")
  while(queue)
    list(POP_FRONT queue item)
    if(item MATCHES "^\\$<(TARGET_NAME_IF_EXISTS|LINK_ONLY):([^>]+)>$")
      set(item "${CMAKE_MATCH_2}")
    endif()
    if(item IN_LIST seen OR NOT TARGET "${item}")
      continue()
    endif()
    list(APPEND seen "${item}")
    if(item IN_LIST wanted)
      list(APPEND found "${item}")
    endif()
    get_target_property(aliased "${item}" ALIASED_TARGET)
    if(aliased)
      list(APPEND queue "${aliased}")
    endif()
    get_target_property(type "${item}" TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct "${item}" LINK_LIBRARIES)
      if(direct)
        list(APPEND queue ${direct})
      endif()
    endif()
    get_target_property(interface "${item}" INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND queue ${interface})
    endif()
  endwhile()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(halvex_link_server_testing)
  if(NOT TARGET halvex_server_testing)
    return()
  endif()
  halvex_collect_targets("${CMAKE_SOURCE_DIR}" targets)
  set(frameworks GTest::gtest GTest::gmock benchmark::benchmark benchmark::benchmark_main)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    _halvex_reaches(${target} "halvex_server;${frameworks}" found)
    set(framework FALSE)
    foreach(name IN LISTS frameworks)
      if(name IN_LIST found)
        set(framework TRUE)
      endif()
    endforeach()
    if(framework AND "halvex_server" IN_LIST found)
      target_link_libraries(${target} PRIVATE halvex_server_testing)
    endif()
  endforeach()
endfunction()

# halvex_relocatable_paths(): run once, after every folder is added.
#   Definitions that carry an absolute path of the sources, the build tree or
#   the shared test data (NAME="/abs/path" or NAME="$<TARGET_FILE:t>") become
#   NAME=halvex_build_path("<root>", "<relative path>"), answered by one small
#   generated file (cmake/halvex_build_paths.h). The objects of the test
#   programs then do not depend on where the tree was checked out, so a
#   compiler cache serves a fresh clone as well as the folder it was filled in.
function(halvex_collect_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    halvex_collect_targets("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(halvex_relocatable_paths)
  cmake_path(SET shared NORMALIZE "${HALVEX_SHARED_DATA}")
  string(REGEX REPLACE "/$" "" shared "${shared}")
  # The build tree first: it may lie inside the sources.
  set(root_names b d s)
  set(root_b "${CMAKE_BINARY_DIR}")
  set(root_d "${shared}")
  set(root_s "${CMAKE_SOURCE_DIR}")
  set(entries "")
  halvex_collect_targets("${CMAKE_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(defs ${target} COMPILE_DEFINITIONS)
    if(NOT defs)
      continue()
    endif()
    set(rewritten "")
    set(changed FALSE)
    foreach(def IN LISTS defs)
      set(replacement "")
      if(def MATCHES "^([A-Za-z_][A-Za-z_0-9]*)=\"?\\$<TARGET_FILE:([^>]+)>\"?$")
        set(relative "$<PATH:RELATIVE_PATH,$<TARGET_FILE:${CMAKE_MATCH_2}>,${CMAKE_BINARY_DIR}>")
        set(replacement "${CMAKE_MATCH_1}=halvex_build_path(\"b\",\"${relative}\")")
        list(APPEND entries "b\",\"${relative}\",\"$<TARGET_FILE:${CMAKE_MATCH_2}>")
      elseif(def MATCHES "^([A-Za-z_][A-Za-z_0-9]*)=\"?(/[^\"]*)\"?$")
        set(name "${CMAKE_MATCH_1}")
        cmake_path(SET path NORMALIZE "${CMAKE_MATCH_2}")
        string(REGEX REPLACE "(.)/$" "\\1" path "${path}")
        foreach(root IN LISTS root_names)
          set(base "${root_${root}}")
          string(FIND "${path}/" "${base}/" at)
          if(at EQUAL 0)
            file(RELATIVE_PATH relative "${base}" "${path}")
            set(replacement "${name}=halvex_build_path(\"${root}\",\"${relative}\")")
            list(APPEND entries "${root}\",\"${relative}\",\"${path}")
            break()
          endif()
        endforeach()
      endif()
      if(replacement)
        list(APPEND rewritten "${replacement}")
        set(changed TRUE)
      else()
        list(APPEND rewritten "${def}")
      endif()
    endforeach()
    if(changed)
      set_property(TARGET ${target} PROPERTY COMPILE_DEFINITIONS "${rewritten}")
      get_target_property(in_pch ${target} HALVEX_PCH_PATHS)
      if(NOT in_pch)
        target_compile_options(${target} PRIVATE "SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/halvex_build_paths.h")
      endif()
      set_property(TARGET ${target} APPEND PROPERTY LINK_LIBRARIES halvex_build_paths)
      if(NOT type STREQUAL "EXECUTABLE")
        set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_LIBRARIES "$<LINK_ONLY:halvex_build_paths>")
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES entries)
  set(table "")
  foreach(entry IN LISTS entries)
    string(APPEND table "    {\"${entry}\"},\n")
  endforeach()
  file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/halvex_build_paths.cpp" CONTENT
"// Generated by cmake/Halvex.cmake (halvex_relocatable_paths).
#include <cstring>

#include \"cmake/halvex_build_paths.h\"

namespace {
struct TEntry {
    const char* Root;
    const char* Relative;
    const char* Path;
};
const TEntry kEntries[] = {
${table}    {nullptr, nullptr, nullptr},
};
}  // namespace

const char* halvex_build_path(const char* root, const char* relative)
{
    for (const TEntry* entry = kEntries; entry->Root; ++entry)
        if (std::strcmp(entry->Root, root) == 0 && std::strcmp(entry->Relative, relative) == 0) return entry->Path;
    return nullptr;
}
")
  add_library(halvex_build_paths STATIC "${CMAKE_BINARY_DIR}/halvex_build_paths.cpp")
  target_include_directories(halvex_build_paths PRIVATE "${CMAKE_SOURCE_DIR}")
endfunction()
