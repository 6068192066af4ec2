# Fails unless the library's defined dynamic symbols are exactly the 24 functions Func0101-Func0604.
if(NOT NM OR NOT LIBRARY)
  message(FATAL_ERROR "NM and LIBRARY must be set")
endif()
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}: ${errors}")
endif()

set(expected
  Func0101 Func0102 Func0103 Func0104
  Func0201 Func0202 Func0203
  Func0301 Func0302 Func0303 Func0304 Func0305 Func0306
  Func0401 Func0402 Func0403
  Func0501 Func0502 Func0503 Func0504
  Func0601 Func0602 Func0603 Func0604)

set(found "")
set(not_code "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # "<address> <type> <name>"; every export must be a function in the text section.
  if(line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) ([^ ]+)$")
    list(APPEND found "${CMAKE_MATCH_2}")
    if(NOT CMAKE_MATCH_1 STREQUAL "T")
      list(APPEND not_code "${CMAKE_MATCH_2}:${CMAKE_MATCH_1}")
    endif()
  endif()
endforeach()
list(SORT found)
list(SORT expected)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "exported symbols differ\n expected: ${expected}\n found:    ${found}")
endif()
if(not_code)
  message(FATAL_ERROR "exports that are not functions: ${not_code}")
endif()
message(STATUS "exactly the 24 functions are exported")
