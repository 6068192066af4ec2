# Writes the keyed pictures the sample data set describes (data/pictures/*.txt, lines
# "RZQDATA<letter> FIRST[-LAST] WIDTHxHEIGHT ..."), one C++ initialiser a run:
# {'<letter>', {first, last, width, height}}. The start-up's check of the keyed archives compares
# their indexes with it (game/start_up.cpp). Run by the build: -DOUT=file -DSOURCES=a.txt;b.txt
if(NOT OUT OR NOT SOURCES)
  message(FATAL_ERROR "OUT and SOURCES must be set")
endif()
set(table "// Written by cmake/DescribedKeyedPictures.cmake from data/pictures/; not to be edited.\n")
list(SORT SOURCES)
foreach(source IN LISTS SOURCES)
  file(READ ${source} text)
  # Only the leading fields are read, and they hold no list separator; the captions after them may.
  string(REGEX MATCHALL "\nRZQDATA[0-9A-Z] +[0-9]+(-[0-9]+)? +[0-9]+x[0-9]+" runs "\n${text}")
  foreach(run IN LISTS runs)
    string(REGEX MATCH "RZQDATA([0-9A-Z]) +([0-9]+)(-([0-9]+))? +([0-9]+)x([0-9]+)" fields "${run}")
    set(last "${CMAKE_MATCH_4}")
    if(last STREQUAL "")
      set(last ${CMAKE_MATCH_2})
    endif()
    string(APPEND table "{'${CMAKE_MATCH_1}', {${CMAKE_MATCH_2}, ${last}, ${CMAKE_MATCH_5}, ${CMAKE_MATCH_6}}},\n")
  endforeach()
endforeach()
# Written only when it changed, so that an edit of a picture's caption compiles nothing again.
file(WRITE ${OUT}.new "${table}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
