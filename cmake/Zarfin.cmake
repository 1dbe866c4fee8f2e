# One static library per source folder. Sources are globbed so that a new file
# in a folder needs no edit here; folders name their dependencies explicitly.

# zarfin_library(<target> <folder> [DEPS ...] [PCH])
# Logic targets link Qt Core (and what DEPS name), never Widgets.
function(zarfin_library target folder)
  cmake_parse_arguments(A "PCH_WIDGETS" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC Qt6::Core ${A_DEPS})
  if(A_PCH_WIDGETS)
    target_precompile_headers(${target} PRIVATE <QtWidgets> <QtCore>)
  else()
    target_precompile_headers(${target} PRIVATE <QtCore>)
  endif()
endfunction()

# zarfin_windows(<target> <folder> [DEPS ...]): the windows target of a folder
# (src/<folder>/windows), on top of its logic target.
function(zarfin_windows target folder)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  zarfin_library(${target} ${folder}/windows PCH_WIDGETS
                 DEPS Qt6::Gui Qt6::Widgets ${A_DEPS})
endfunction()

# zarfin_test(<label> <folder> [WIDGETS] DEPS ...): one test executable for a
# folder under tests/, labelled for `ctest -L <label>`.
function(zarfin_test label folder)
  cmake_parse_arguments(A "WIDGETS" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  set(exe test_${label})
  add_executable(${exe} ${sources})
  if(A_WIDGETS)
    target_link_libraries(${exe} PRIVATE zarfin_test_main_widgets)
  else()
    target_link_libraries(${exe} PRIVATE zarfin_test_main_core)
  endif()
  target_link_libraries(${exe} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock)
  target_precompile_headers(${exe} PRIVATE <gtest/gtest.h> <QtCore>)
  add_test(NAME ${label} COMMAND ${exe})
  set_tests_properties(${label} PROPERTIES
    LABELS ${label}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;ZARFIN_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;ZARFIN_VALIDATION=${CMAKE_SOURCE_DIR}/../shared/validation")
endfunction()
