# An area's windows are its own: another area opens them through the command
# registry (ui/Befehlsregister.h) and includes only the shared windows headers
# of core, ui and shell, and the platform's; the master-data window also builds
# on the masks' form builder. The app, which registers every area, is exempt.
# Run with -DQUELLEN=<src>.
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE dateien RELATIVE ${QUELLEN} ${QUELLEN}/*.cpp ${QUELLEN}/*.h)
set(geteilt core ui shell)
set(funde "")
foreach(datei IN LISTS dateien)
  if(datei MATCHES "^app/")
    continue()
  endif()
  string(REGEX MATCH "^[^/]+" bereich "${datei}")
  file(STRINGS ${QUELLEN}/${datei} zeilen REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+/windows/")
  foreach(zeile IN LISTS zeilen)
    string(REGEX MATCH "[\"<]([^\">]+)/windows/" _ "${zeile}")
    set(fremd "${CMAKE_MATCH_1}")
    if(fremd STREQUAL bereich OR fremd IN_LIST geteilt OR fremd MATCHES "^platform/"
       OR (bereich STREQUAL "masterdata" AND fremd STREQUAL "masks"))
      continue()
    endif()
    string(STRIP "${zeile}" zeile)
    string(APPEND funde "\n  ${datei}: ${zeile}")
  endforeach()
endforeach()
if(funde)
  message(FATAL_ERROR "Another area's window header included; open the window through ui/Befehlsregister.h, "
                      "or move a shared helper to ui/windows:${funde}")
endif()
