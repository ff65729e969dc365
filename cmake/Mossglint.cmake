# Shared CMake helpers.

# Adds each listed top-level folder that has a CMakeLists.txt.
function(mossglint_add_modules)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_BINARY_DIR}/${dir})
    endif()
  endforeach()
endfunction()

# mossglint_tool_library(<target>)
# Marks a tool group's view library as part of the application. Tests and the
# application link the same target; views the application loads from a
# module pick their variant through mossglint_linked_or_loaded.
function(mossglint_tool_library target)
  set_property(GLOBAL APPEND PROPERTY MOSSGLINT_TOOL_LIBRARIES ${target})
endfunction()

# mossglint_lazy_module(<target> <file name> SOURCES <files...>
#                       LIBRARIES <shared libraries...> APP_NEEDS <static libraries...>)
# A module the application loads on first use (platform/LazyModule.h), built as
# <file name>.so beside the application. It holds only its sources and links
# only shared libraries: the project code it calls comes from the executable
# (mossglint_application), so there is one copy of every piece of state.
# APP_NEEDS names the static libraries whose code the module calls; the
# executable links them whole, so that nothing the module needs is missing.
function(mossglint_lazy_module target file)
  cmake_parse_arguments(M "" "" "SOURCES;LIBRARIES;APP_NEEDS" ${ARGN})
  add_library(${target} MODULE ${M_SOURCES})
  target_link_libraries(${target} PRIVATE ${M_LIBRARIES})
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${file} SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  set_property(GLOBAL APPEND PROPERTY MOSSGLINT_MODULE_NEEDS ${M_APP_NEEDS})
  set_property(GLOBAL APPEND PROPERTY MOSSGLINT_MODULES ${target})
endfunction()

# mossglint_linked_or_loaded(<name> OBJECTS <object library>
#   LINKED <source> [LINKED_LIBRARIES <targets...>]
#   LOADED <source> [LOADED_LIBRARIES <targets...>])
# Code that every program links in but the application, which loads it from a
# module (mossglint_lazy_module) on first use. <name>_linked holds the objects
# with the source that reaches them directly, <name>_loaded the source that
# finds them in the module; <name> picks one by the linking target's
# MOSSGLINT_APPLICATION property, which mossglint_application sets.
function(mossglint_linked_or_loaded name)
  cmake_parse_arguments(L "" "OBJECTS;LINKED;LOADED" "LINKED_LIBRARIES;LOADED_LIBRARIES" ${ARGN})
  add_library(${name}_linked STATIC ${L_LINKED})
  target_link_libraries(${name}_linked PUBLIC ${L_OBJECTS} ${L_LINKED_LIBRARIES})
  add_library(${name}_loaded STATIC ${L_LOADED})
  target_link_libraries(${name}_loaded PUBLIC ${L_LOADED_LIBRARIES})
  # No Qt classes of their own to run moc over; the code generators' targets
  # would also turn a link cycle with the libraries they call back into one
  # CMake refuses.
  set_target_properties(${name}_linked ${name}_loaded PROPERTIES AUTOMOC OFF)
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE
    "$<IF:$<BOOL:$<TARGET_PROPERTY:MOSSGLINT_APPLICATION>>,${name}_loaded,${name}_linked>")
endfunction()

# mossglint_application(<executable>)
# Links an executable as the application: the tool libraries, whose loaded
# variants it gets by its MOSSGLINT_APPLICATION property, every library the
# lazy modules need linked whole, and its symbols exported for the modules
# to find. Call after every tool group was
# added.
function(mossglint_application target)
  get_property(app_libraries GLOBAL PROPERTY MOSSGLINT_TOOL_LIBRARIES)
  get_property(needs GLOBAL PROPERTY MOSSGLINT_MODULE_NEEDS)
  get_property(modules GLOBAL PROPERTY MOSSGLINT_MODULES)
  list(REMOVE_DUPLICATES needs)
  target_link_libraries(${target} PRIVATE app ${app_libraries} ${needs})
  foreach(lib IN LISTS needs)
    target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive")
  endforeach()
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON MOSSGLINT_APPLICATION ON)
  if(modules)
    add_dependencies(${target} ${modules})
  endif()
endfunction()

# A new machine's fonts: DejaVu and the URW fonts only, where CJK, emoji and
# most scripts have no glyph and are drawn as boxes. The test programs in
# MOSSGLINT_FONT_TESTS measure, wrap or paint text: each runs a second time
# (<name>_bare_fonts) with these fonts alone, beside the machine's own, so
# that what they expect holds on any fonts.
set(MOSSGLINT_FONT_TESTS editor_paint_tests editor_control_tests)
set(MOSSGLINT_BARE_FONTS ${PROJECT_BINARY_DIR}/bare-fonts/fonts.conf)
file(CONFIGURE OUTPUT ${MOSSGLINT_BARE_FONTS} CONTENT [[<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <dir>/usr/share/fonts/opentype/urw-base35</dir>
  <cachedir>@PROJECT_BINARY_DIR@/bare-fonts/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
]] @ONLY)

# The tests that start another process (a probe program, Xvfb, a window
# manager, weston, the web engine, a death test's child), as a GoogleTest
# filter per test program. Once the toolkit has started a child,
# ThreadSanitizer loses track of the starting thread's locks and memory
# (tests/support/StartedProcesses.h), and nothing tells afterwards how a
# child was started, so in a ThreadSanitizer build such a program runs
# twice: <name> leaves these tests out and is checked in full (a test that
# starts a process there stops it with a message naming the test), and
# <name>_processes runs these alone. The programs they start are checked in
# full there, as is each test up to its first start. Other builds run every
# program whole.
set(MOSSGLINT_PROCESS_TESTS
  sanitizer_checks "SanitizerChecks.A*IsReported"
  platform_tests "FontSetupTest.*"
  # The first look at the media devices in a fresh home starts GStreamer's
  # plugin scanner.
  encoding_ui_tests "QRCodeUITest.NoCameraTakesTheFailurePath"
  # These run the real curl on a copied command.
  rest_tests "CurlAgreementTest.RealCurlSendsTheDerivedRequest"
  rest_ui_tests "RestClientUITest.TheRequestSentAndTheCopiedCommandCarryTheSameHeaders"
  # Every test there starts the real application.
  app_start_tests "*")
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=thread")
  set(MOSSGLINT_SPLIT_PROCESS_TESTS ON)
endif()

# mossglint_add_test(<name> [GUI] SOURCES <files...> LIBRARIES <targets...>)
# One GoogleTest program, registered with CTest as one test (two for a
# program in MOSSGLINT_FONT_TESTS, or in MOSSGLINT_PROCESS_TESTS under
# ThreadSanitizer). GUI programs get a QApplication on the offscreen
# platform; the others a QCoreApplication.
function(mossglint_add_test name)
  cmake_parse_arguments(T "GUI" "TIMEOUT" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${name} PRIVATE test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBRARIES} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE MOSSGLINT_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  # Every test prints Qt text as text when a comparison fails, not as bytes.
  target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/QtPrinters.h)
  set(process_tests "")
  if(MOSSGLINT_SPLIT_PROCESS_TESTS)
    list(FIND MOSSGLINT_PROCESS_TESTS ${name} at)
    if(at GREATER_EQUAL 0)
      math(EXPR at "${at} + 1")
      list(GET MOSSGLINT_PROCESS_TESTS ${at} process_tests)
    endif()
  endif()
  if(process_tests)
    add_test(NAME ${name} COMMAND ${name} --gtest_filter=-${process_tests})
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  # A sanitizer build runs several times slower; its Makefile target says how much.
  if(MOSSGLINT_TEST_TIME_FACTOR)
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${MOSSGLINT_TEST_TIME_FACTOR}")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(process_tests)
    add_test(NAME ${name}_processes COMMAND ${name} --gtest_filter=${process_tests})
    set_tests_properties(${name}_processes PROPERTIES TIMEOUT ${T_TIMEOUT}
      ENVIRONMENT "MOSSGLINT_TEST_STARTS_PROCESSES=1")
  endif()
  if(name IN_LIST MOSSGLINT_FONT_TESTS)
    add_test(NAME ${name}_bare_fonts COMMAND ${name})
    set_tests_properties(${name}_bare_fonts PROPERTIES TIMEOUT ${T_TIMEOUT}
      ENVIRONMENT "FONTCONFIG_FILE=${MOSSGLINT_BARE_FONTS}")
  endif()
endfunction()

# mossglint_tool_tests(<group> [LIBRARIES <extra targets...>])
# For tests/tools/<group>/: every *UITest.cpp joins the GUI program
# <group>_ui_tests (linked with <group>_ui), every other *Test.cpp joins the
# headless program <group>_tests (linked with <group>_logic).
function(mossglint_tool_tests group)
  cmake_parse_arguments(T "" "" "LIBRARIES" ${ARGN})
  file(GLOB all_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  set(ui_tests ${all_tests})
  list(FILTER ui_tests INCLUDE REGEX "UITest\\.cpp$")
  set(logic_tests ${all_tests})
  list(FILTER logic_tests EXCLUDE REGEX "UITest\\.cpp$")
  if(logic_tests)
    mossglint_add_test(${group}_tests SOURCES ${logic_tests} LIBRARIES ${group}_logic ${T_LIBRARIES})
  endif()
  if(ui_tests)
    mossglint_add_test(${group}_ui_tests GUI SOURCES ${ui_tests} LIBRARIES ${group}_ui ${T_LIBRARIES})
  endif()
endfunction()

# mossglint_web_view_tests(<test names...>)
# For the test programs that create a Qt WebEngine view (or start one that does). WebEngine's
# Chromium is not built with the sanitizers and frees some of its own objects
# through another type than it made them with, which AddressSanitizer reports
# as new-delete-type-mismatch when the view goes. That check cannot be
# limited to one library, so it is turned off for these programs only; every
# other program keeps it. A build without AddressSanitizer ignores the option.
function(mossglint_web_view_tests)
  foreach(name IN LISTS ARGN)
    foreach(test IN ITEMS ${name} ${name}_bare_fonts)
      if(TEST ${test})
        set_property(TEST ${test} APPEND PROPERTY
          ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::new_delete_type_mismatch=0")
      endif()
    endforeach()
  endforeach()
endfunction()
