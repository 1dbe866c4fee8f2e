# Outside the engine a transaction opens only through the guard
# database/Transaktion.h: any other BeginTrans, CommitTrans or Rollback under
# src/ fails this check. Run as: cmake -DSOURCE=<repository> -P OneTransactionGuard.cmake
file(GLOB_RECURSE sources "${SOURCE}/src/*.cpp" "${SOURCE}/src/*.h")
set(found "")
foreach(file IN LISTS sources)
  if(file MATCHES "/src/platform/jet/" OR file MATCHES "/src/database/Transaktion\\.h$")
    continue()
  endif()
  file(STRINGS "${file}" lines REGEX "(BeginTrans|CommitTrans|Rollback)[ \t]*\\(")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    list(APPEND found "${file}: ${line}")
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n" text)
  message(FATAL_ERROR "Transactions opened outside database::Transaktion:\n${text}")
endif()
