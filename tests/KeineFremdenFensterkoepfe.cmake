# The work windows of the transactions and the master data are opened by other
# areas only through the command registry: no other folder includes their
# headers, only the folders themselves and the app that registers them.
# Run with -DQUELLEN=<src>.
file(GLOB_RECURSE dateien RELATIVE ${QUELLEN} ${QUELLEN}/*.cpp ${QUELLEN}/*.h)
set(funde "")
foreach(datei IN LISTS dateien)
  if(datei MATCHES "^app/")
    continue()
  endif()
  foreach(bereich transactions masterdata)
    if(datei MATCHES "^${bereich}/windows/")
      continue()
    endif()
    file(STRINGS ${QUELLEN}/${datei} zeilen REGEX "#include \"${bereich}/windows/")
    foreach(zeile IN LISTS zeilen)
      string(STRIP "${zeile}" zeile)
      string(APPEND funde "\n  ${datei}: ${zeile}")
    endforeach()
  endforeach()
endforeach()
if(funde)
  message(FATAL_ERROR "A work window's header included outside its area; open it through ui/Befehlsregister.h:${funde}")
endif()
