# Optimisation levels of a file's or a target's own, which only the sanitizer builds may give.
#
# The sanitized tests run much faster when a few pixel loops and test helpers are compiled optimised
# (rzqqv_sanitized_speed). The shipped build compiles every file at its build type's level: a
# file's own option comes after the build's -O3 on the compiler's line and wins over it, which once
# made the shipped game's blending several times slower.
#
# The guard reads the compile lines themselves, as the configure writes them (compile_commands.json):
# there every form an option can take has been evaluated, a file's or a target's option, one behind
# a generator expression, one a linked library passes on (INTERFACE). In every build without the
# sanitizers its check is the first step of the build, before anything is compiled, and it stops the
# build naming each target, option and file whose line holds a level the build type's flags do not
# give. Included, it arms itself: the check is set up once the top folder's list is read.
#
# Run as a script with -DCOMMANDS=<compile_commands.json> -DCXX_LEVELS=<levels> -DC_LEVELS=<levels>
# (the build's own, comma-separated), -DSOURCE_DIR, -DBINARY_DIR and -DSTAMP it is that check.

# rzqqv_sanitized_speed(OPTION FILES...): FILES of the calling folder compiled with OPTION in the
# sanitizer builds only.
function(rzqqv_sanitized_speed option)
  if(RZQQV_SANITIZE OR RZQQV_TSAN)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS ${option})
  endif()
endfunction()

# rzqqv_targets_below(DIR OUT): every target made in DIR and the folders below it.
function(rzqqv_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    rzqqv_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# rzqqv_levels_in(TEXT OUT): the optimisation levels on a compiler's line, in their order.
function(rzqqv_levels_in text out)
  # Every space doubled, so that neighbouring options each keep a space on both sides.
  string(REPLACE " " "  " spaced " ${text} ")
  string(REGEX MATCHALL " (-O[0-9gsz]?|-Ofast) " found "${spaced}")
  string(REPLACE " " "" found "${found}")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# rzqqv_check_own_levels(): sets up the check and makes every compiled target wait for it.
function(rzqqv_check_own_levels)
  if(RZQQV_SANITIZE OR RZQQV_TSAN)
    return()
  endif()
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  foreach(lang CXX C)
    rzqqv_levels_in("${CMAKE_${lang}_FLAGS} ${CMAKE_${lang}_FLAGS_${config}}" levels)
    string(REPLACE ";" "," ${lang}_levels "${levels}")
  endforeach()
  set(commands ${CMAKE_BINARY_DIR}/compile_commands.json)
  set(stamp ${CMAKE_BINARY_DIR}/own_levels_checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DCOMMANDS=${commands} "-DCXX_LEVELS=${CXX_levels}" "-DC_LEVELS=${C_levels}"
            -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DBINARY_DIR=${CMAKE_BINARY_DIR} -DSTAMP=${stamp}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${commands} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Checking that every file is compiled at the build type's optimisation level")
  add_custom_target(check_own_levels DEPENDS ${stamp})
  rzqqv_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      add_dependencies(${target} check_own_levels)
    endif()
  endforeach()
endfunction()

# The check: each compile line's levels, less one of each level the build's flags give, must be
# none; ends naming the rest, by target, with the files whose lines hold them.
function(rzqqv_refuse_own_levels)
  if(NOT EXISTS "${COMMANDS}")
    message(FATAL_ERROR "${COMMANDS} is missing: the optimisation level guard reads the compile lines "
      "that the Ninja and Makefile generators write")
  endif()
  string(REPLACE "," ";" build_CXX "${CXX_LEVELS}")
  string(REPLACE "," ";" build_C "${C_LEVELS}")
  file(STRINGS "${COMMANDS}" lines REGEX "^ *\"command\": ")
  set(groups "")
  set(hosts "")
  foreach(line ${lines})
    # The target is the one the object is compiled for (its -o path); the first folder of a target
    # on the line may be that of the precompiled header it reads, whose host is compiled with the
    # options of the targets that read it and is named through them.
    string(REGEX MATCH " -o ([^ ]*/)?CMakeFiles/([^/ ]+)\\.dir/" _ "${line}")
    set(target "${CMAKE_MATCH_2}")
    string(MAKE_C_IDENTIFIER "${target}" id)
    list(APPEND lines_${id} x)
    string(REGEX MATCH "CMakeFiles/([^/ ]+)\\.dir/cmake_pch\\." header "${line}")
    if(header AND NOT CMAKE_MATCH_1 STREQUAL target)
      list(APPEND hosts "${CMAKE_MATCH_1}")
    endif()
    rzqqv_levels_in("${line}" own)
    if(NOT own)
      continue()
    endif()
    string(REGEX MATCH " -c ([^ ]+)\"" _ "${line}")
    set(file "${CMAKE_MATCH_1}")
    set(lang CXX)
    if(file MATCHES "\\.c$")
      set(lang C)
    endif()
    foreach(level ${build_${lang}})
      list(FIND own ${level} at)
      if(at GREATER -1)
        list(REMOVE_AT own ${at})
      endif()
    endforeach()
    if(NOT own)
      continue()
    endif()
    list(JOIN own " " own)
    set(group "${target}: ${own}")
    string(MAKE_C_IDENTIFIER "${group}" key)
    if(NOT DEFINED files_${key})
      list(APPEND groups "${group}")
    endif()
    foreach(base SOURCE_DIR BINARY_DIR)
      string(FIND "${file}" "${${base}}/" at)
      if(at EQUAL 0)
        file(RELATIVE_PATH file "${${base}}" "${file}")
        break()
      endif()
    endforeach()
    list(APPEND files_${key} "${file}")
  endforeach()
  # A level on every file of several targets is one a library they link passes on (or their folder
  # gives); the compile lines do not say which, so they are named together as inheriting it.
  set(count 0)
  set(entries "")
  foreach(group ${groups})
    string(REGEX MATCH "^([^:]+): (.*)$" _ "${group}")
    set(target "${CMAKE_MATCH_1}")
    set(own "${CMAKE_MATCH_2}")
    list(FIND hosts "${target}" host)
    if(host GREATER -1)
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${group}" key)
    string(MAKE_C_IDENTIFIER "${target}" id)
    string(MAKE_C_IDENTIFIER "${own}" level)
    list(LENGTH files_${key} n)
    list(LENGTH lines_${id} all)
    math(EXPR count "${count} + ${n}")
    if(n LESS all)
      list(APPEND entries "${group}")
    else()
      if(NOT DEFINED whole_${level})
        list(APPEND entries "*${own}")
      endif()
      list(APPEND whole_${level} ${target})
      list(APPEND files_whole_${level} ${files_${key}})
    endif()
  endforeach()
  if(count EQUAL 0)
    file(TOUCH "${STAMP}")
    return()
  endif()
  set(report "")
  foreach(entry ${entries})
    if(entry MATCHES "^\\*(.*)$")
      set(own "${CMAKE_MATCH_1}")
      string(MAKE_C_IDENTIFIER "${own}" level)
      set(files ${files_whole_${level}})
      list(LENGTH whole_${level} targets)
      list(JOIN whole_${level} ", " entry)
      if(targets GREATER 1)
        set(entry "inherited by targets ${entry}")
      endif()
      set(entry "${entry}: ${own}")
    else()
      string(MAKE_C_IDENTIFIER "${entry}" key)
      set(files ${files_${key}})
    endif()
    list(LENGTH files n)
    list(SUBLIST files 0 3 shown)
    list(JOIN shown ", " shown)
    if(n GREATER 3)
      math(EXPR more "${n} - 3")
      string(APPEND shown " and ${more} more")
    endif()
    string(APPEND report "\n    ${entry} (${shown})")
  endforeach()
  message(FATAL_ERROR "An optimisation level of its own on ${count} compile line(s) of a build "
    "without the sanitizers (every file of it is compiled at the build type's level; a file's or a "
    "target's option, one behind a generator expression or one a linked library passes on all "
    "reach the line; a speed-up of the sanitized tests is given with rzqqv_sanitized_speed):"
    "${report}\n")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  if(DEFINED COMMANDS)
    rzqqv_refuse_own_levels()
  endif()
else()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL rzqqv_check_own_levels)
endif()
