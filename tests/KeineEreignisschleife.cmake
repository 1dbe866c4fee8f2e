# Logic targets never run the event loop: a click handled there could re-enter
# the work halfway. They report through a progress interface, and the windows
# (src/<area>/windows) and the app decide how to paint. Run with -DQUELLEN=<src>.
file(GLOB_RECURSE dateien RELATIVE ${QUELLEN} ${QUELLEN}/*.cpp ${QUELLEN}/*.h)
set(funde "")
foreach(datei IN LISTS dateien)
  if(datei MATCHES "(^|/)windows/" OR datei MATCHES "^app/")
    continue()
  endif()
  file(STRINGS ${QUELLEN}/${datei} zeilen REGEX "processEvents")
  foreach(zeile IN LISTS zeilen)
    string(STRIP "${zeile}" zeile)
    string(APPEND funde "\n  ${datei}: ${zeile}")
  endforeach()
endforeach()
if(funde)
  message(FATAL_ERROR "The event loop runs in a logic target:${funde}")
endif()
