# Shared CMake helpers.

# Adds each listed top-level folder that has a CMakeLists.txt.
function(mossglint_add_modules)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_BINARY_DIR}/${dir})
    endif()
  endforeach()
endfunction()

# Marks a tool group's view library as part of the application.
function(mossglint_tool_library target)
  set_property(GLOBAL APPEND PROPERTY MOSSGLINT_TOOL_LIBRARIES ${target})
endfunction()

# mossglint_add_test(<name> [GUI] SOURCES <files...> LIBRARIES <targets...>)
# One GoogleTest program, registered with CTest as one test. GUI programs get
# a QApplication on the offscreen platform; the others a QCoreApplication.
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
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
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
