# One static library per source folder. Sources are globbed so that a new file
# in a folder needs no edit here; folders name their dependencies explicitly.
#
# Precompiled headers are shared: six small holder targets compile them once
# (logic and widgets, each for libraries, executables and tests) and every
# target reuses one.
# A header in these lists must be one that most files of its kind include.
set(ZARFIN_PCH_CORE
  <QString> <QStringList> <QList> <QHash> <QVariant> <QByteArray> <QDate> <QDateTime>
  <QFile> <QFileInfo> <QDir> <QLocale> <QRegularExpression>
  <functional> <memory> <optional> <string> <vector>)
set(ZARFIN_PCH_WIDGETS ${ZARFIN_PCH_CORE}
  <QApplication> <QWidget> <QDialog> <QLabel> <QPushButton> <QLineEdit> <QComboBox>
  <QTableView> <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QKeyEvent>)

set(zarfin_pch_source ${CMAKE_BINARY_DIR}/zarfin_pch.cpp)
file(WRITE ${zarfin_pch_source} "// Holder of a shared precompiled header.\n")
set(zarfin_pch_main ${CMAKE_BINARY_DIR}/zarfin_pch_main.cpp)
file(WRITE ${zarfin_pch_main} "// Holder of a shared precompiled header for executables.\nint main() { return 0; }\n")

add_library(zarfin_pch_core STATIC ${zarfin_pch_source})
target_link_libraries(zarfin_pch_core PUBLIC Qt6::Core)
target_precompile_headers(zarfin_pch_core PRIVATE ${ZARFIN_PCH_CORE})

add_library(zarfin_pch_widgets STATIC ${zarfin_pch_source})
target_link_libraries(zarfin_pch_widgets PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
target_precompile_headers(zarfin_pch_widgets PRIVATE ${ZARFIN_PCH_WIDGETS})

# Executables are position-independent executables, not libraries, so they
# need holders of their own kind: the tests' with GoogleTest, the others'
# (the program, the template writer, the benchmarks) without.
add_executable(zarfin_pch_exe_core ${zarfin_pch_main})
target_link_libraries(zarfin_pch_exe_core PRIVATE Qt6::Core)
target_precompile_headers(zarfin_pch_exe_core PRIVATE ${ZARFIN_PCH_CORE})

add_executable(zarfin_pch_exe_widgets ${zarfin_pch_main})
target_link_libraries(zarfin_pch_exe_widgets PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
target_precompile_headers(zarfin_pch_exe_widgets PRIVATE ${ZARFIN_PCH_WIDGETS})

add_executable(zarfin_pch_test_core ${zarfin_pch_main})
target_link_libraries(zarfin_pch_test_core PRIVATE Qt6::Core GTest::gtest)
target_precompile_headers(zarfin_pch_test_core PRIVATE ${ZARFIN_PCH_CORE} <gtest/gtest.h>)

add_executable(zarfin_pch_test_widgets ${zarfin_pch_main})
target_link_libraries(zarfin_pch_test_widgets PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets GTest::gtest)
target_precompile_headers(zarfin_pch_test_widgets PRIVATE ${ZARFIN_PCH_WIDGETS} <gtest/gtest.h>)

# The Qt headers are parsed once per batch of files instead of once per file.
# Names in a file's anonymous namespace must therefore differ within a folder.
# The batch files include their sources relative to `basis` (CMake's own unity
# files name them by absolute path), so that the compiler cache serves a
# checkout in any folder. A batch file is rewritten only when its list changes.
function(zarfin_unity_batches target basis)
  set(cpps ${ARGN})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  set_source_files_properties(${cpps} PROPERTIES HEADER_FILE_ONLY ON)
  set(batch 0)
  set(count 0)
  set(content "")
  list(LENGTH cpps remaining)
  foreach(source IN LISTS cpps)
    file(RELATIVE_PATH relative ${basis} ${source})
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR remaining "${remaining} - 1")
    if(count EQUAL 8 OR remaining EQUAL 0)
      set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_batch_${batch}.cpp)
      file(CONFIGURE OUTPUT ${file} CONTENT "${content}" @ONLY)
      target_sources(${target} PRIVATE ${file})
      math(EXPR batch "${batch} + 1")
      set(count 0)
      set(content "")
    endif()
  endforeach()
endfunction()

# Moc for a target only when one of its files declares a meta-object: every
# moc file is one more compile with a precompiled header, even an empty one.
# The files are read when CMake configures, so the first Q_OBJECT in a target
# needs a fresh configure (`cmake build`).
function(zarfin_automoc target)
  foreach(datei IN LISTS ARGN)
    file(STRINGS ${datei} meta REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
    if(meta)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
      return()
    endif()
  endforeach()
endfunction()

# zarfin_library(<target> <folder> [DEPS ...] [PCH_WIDGETS])
# Logic targets link Qt Core (and what DEPS name), never Widgets.
function(zarfin_library target folder)
  cmake_parse_arguments(A "PCH_WIDGETS" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
  add_library(${target} STATIC ${sources})
  zarfin_automoc(${target} ${sources})
  if(ZARFIN_UNITY)
    zarfin_unity_batches(${target} ${CMAKE_SOURCE_DIR}/src ${sources})
  endif()
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC Qt6::Core ${A_DEPS})
  if(A_PCH_WIDGETS)
    target_precompile_headers(${target} REUSE_FROM zarfin_pch_widgets)
  else()
    target_precompile_headers(${target} REUSE_FROM zarfin_pch_core)
  endif()
endfunction()

# zarfin_windows(<target> <folder> [DEPS ...]): the windows target of a folder
# (src/<folder>/windows), on top of its logic target. Large new windows are laid
# out in Qt Designer forms (<Window>.ui beside <Window>.cpp, which includes
# "ui_<Window>.h"); the forms name every widget for the tests. AUTOUIC is turned
# on only for a folder that holds forms, so the others pay nothing for it.
function(zarfin_windows target folder)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  zarfin_library(${target} ${folder}/windows PCH_WIDGETS
                 DEPS Qt6::Gui Qt6::Widgets ${A_DEPS})
  file(GLOB forms CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/windows/*.ui)
  if(forms)
    target_sources(${target} PRIVATE ${forms})
    set_target_properties(${target} PROPERTIES AUTOUIC ON)
  endif()
endfunction()

# The team's shared folder (official e-invoice examples and judges) lies beside
# a checkout or further up: the nearest "shared/validation" above the source
# folder, unless ZARFIN_SHARED names it (cache variable, or the environment
# variable at configure time). Tests that need it skip when it is missing
# (tests/support/GeteilteDaten.h), and scripts/test names them at its end.
if(NOT ZARFIN_SHARED AND DEFINED ENV{ZARFIN_SHARED})
  set(ZARFIN_SHARED $ENV{ZARFIN_SHARED})
endif()
if(NOT ZARFIN_SHARED)
  set(dir ${CMAKE_SOURCE_DIR})
  while(TRUE)
    get_filename_component(parent ${dir} DIRECTORY)
    if(EXISTS ${parent}/shared/validation)
      set(ZARFIN_SHARED ${parent}/shared)
      break()
    endif()
    if(parent STREQUAL dir)
      break()
    endif()
    set(dir ${parent})
  endwhile()
endif()
set(ZARFIN_SHARED "${ZARFIN_SHARED}" CACHE PATH "The team's shared folder with the official examples and judges")

# Test code compiles at -O1 and without debug information: the program's
# libraries keep -O2 -g1, and the tests' own code, mostly expanded test macros,
# then takes a third less time to compile; its precompiled headers and objects
# shrink, and with them the kernel time of copying them in and out.
set(zarfin_test_optimierung $<$<CONFIG:RelWithDebInfo,Release>:-O1> $<$<CONFIG:RelWithDebInfo,Release>:-g0>)
target_compile_options(zarfin_pch_test_core PRIVATE ${zarfin_test_optimierung})
target_compile_options(zarfin_pch_test_widgets PRIVATE ${zarfin_test_optimierung})

# zarfin_test(<label> <folder> [WIDGETS] [SHARDS <n> | TEILE part...] [LABELS ...]
# [ALLEIN file...] DEPS ...): one test executable for a folder under tests/,
# labelled for `ctest -L <label>` and the further LABELS. With SHARDS, CTest
# runs it as n processes (<label>_1 ... <label>_n), each taking every n-th test
# (GoogleTest's sharding); with TEILE, as one process per part
# (<label>_<part>), each taking the test cases whose names contain the part.
# Either way `ctest -j` keeps every core busy without linking the folder's tests
# several times. A process all of whose tests skipped ends with 77
# (tests/support/Übersprungen.h), which CTest reports as skipped, not passed.
# The files compile in batches like a library's; ALLEIN names those that keep a
# compile of their own because a name in their anonymous namespace is also used
# by another file of the folder, and a file with a Q_OBJECT of its own (which
# includes its moc file) compiles alone as well.
function(zarfin_test label folder)
  cmake_parse_arguments(A "WIDGETS" "SHARDS" "DEPS;LABELS;TEILE;ALLEIN" ${ARGN})
  set(labels ${label} ${A_LABELS})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  set(exe test_${label})
  add_executable(${exe} ${sources})
  zarfin_automoc(${exe} ${sources})
  if(ZARFIN_UNITY)
    set(batched "")
    foreach(source IN LISTS sources)
      get_filename_component(name ${source} NAME)
      file(STRINGS ${source} meta REGEX "Q_OBJECT" LIMIT_COUNT 1)
      if(NOT meta AND NOT name IN_LIST A_ALLEIN)
        list(APPEND batched ${source})
      endif()
    endforeach()
    # Named from the top ("tests/..."), so that no file of src/ stands in.
    target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR})
    zarfin_unity_batches(${exe} ${CMAKE_SOURCE_DIR} ${batched})
    # A fixture in a file's anonymous namespace is the base of its tests; GCC
    # warns about that only when the file is included, as in a batch.
    target_compile_options(${exe} PRIVATE -Wno-subobject-linkage)
  endif()
  target_compile_options(${exe} PRIVATE ${zarfin_test_optimierung})
  if(A_WIDGETS)
    target_link_libraries(${exe} PRIVATE zarfin_test_main_widgets)
    target_precompile_headers(${exe} REUSE_FROM zarfin_pch_test_widgets)
  else()
    target_link_libraries(${exe} PRIVATE zarfin_test_main_core)
    target_precompile_headers(${exe} REUSE_FROM zarfin_pch_test_core)
  endif()
  target_link_libraries(${exe} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock)
  set(environment QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 ZARFIN_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data
      ZARFIN_STANDARDREPORTS=${CMAKE_SOURCE_DIR}/src/app/Standardreports
      ZARFIN_SHARED=${ZARFIN_SHARED} ${ZARFIN_SANITIZER_ENV})
  if(A_TEILE)
    foreach(teil IN LISTS A_TEILE)
      add_test(NAME ${label}_${teil} COMMAND ${exe} --gtest_filter=*${teil}*)
      set_tests_properties(${label}_${teil} PROPERTIES LABELS "${labels}" ENVIRONMENT "${environment}"
        SKIP_RETURN_CODE 77)
    endforeach()
  elseif(A_SHARDS GREATER 1)
    foreach(shard RANGE 1 ${A_SHARDS})
      math(EXPR index "${shard} - 1")
      add_test(NAME ${label}_${shard} COMMAND ${exe})
      set_tests_properties(${label}_${shard} PROPERTIES LABELS "${labels}" SKIP_RETURN_CODE 77
        ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${index}")
    endforeach()
  else()
    add_test(NAME ${label} COMMAND ${exe})
    set_tests_properties(${label} PROPERTIES LABELS "${labels}" ENVIRONMENT "${environment}" SKIP_RETURN_CODE 77)
  endif()
endfunction()
