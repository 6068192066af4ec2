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
  set(count 0)
  foreach(line ${lines})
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
    math(EXPR count "${count} + 1")
    string(REGEX MATCH "CMakeFiles/([^/ ]+)\\.dir/" _ "${line}")
    list(JOIN own " " own)
    set(group "${CMAKE_MATCH_1}: ${own}")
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
  if(count EQUAL 0)
    file(TOUCH "${STAMP}")
    return()
  endif()
  set(report "")
  foreach(group ${groups})
    string(MAKE_C_IDENTIFIER "${group}" key)
    list(LENGTH files_${key} n)
    list(SUBLIST files_${key} 0 3 shown)
    list(JOIN shown ", " shown)
    if(n GREATER 3)
      math(EXPR more "${n} - 3")
      string(APPEND shown " and ${more} more")
    endif()
    string(APPEND report "\n    ${group} (${shown})")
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
