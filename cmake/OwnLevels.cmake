# Optimisation levels of a file's or a target's own, which only the sanitizer builds may give.
#
# The sanitized tests run much faster when a few pixel loops and test helpers are compiled optimised
# (rzqqv_sanitized_speed). The shipped build compiles every file at its build type's level: a
# file's own option comes after the build's -O3 on the compiler's line and wins over it, which once
# made the shipped game's blending several times slower. The guard refuses such an option in every
# build without the sanitizers, at configure time.
#
# Run as a script with -DPLANTED="where|options" it refuses the planted place (its own test).

# rzqqv_sanitized_speed(OPTION FILES...): FILES of the calling folder compiled with OPTION in the
# sanitizer builds only.
function(rzqqv_sanitized_speed option)
  if(RZQQV_SANITIZE OR RZQQV_TSAN)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS ${option})
  endif()
endfunction()

# rzqqv_refuse_own_levels(PLACES...): each place is "where|options"; ends the configuration naming
# every place whose options hold an optimisation level.
function(rzqqv_refuse_own_levels)
  set(refused "")
  foreach(place ${ARGN})
    string(FIND "${place}" "|" bar)
    string(SUBSTRING "${place}" 0 ${bar} where)
    math(EXPR start "${bar} + 1")
    string(SUBSTRING "${place}" ${start} -1 options)
    if(" ${options} " MATCHES " (-O[0-9gsz]?|-Ofast) ")
      string(APPEND refused "\n    ${where}: ${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(refused)
    message(FATAL_ERROR "An optimisation level of its own in a build without the sanitizers (every "
      "file of it is compiled at the build type's level; a speed-up of the sanitized tests is given "
      "with rzqqv_sanitized_speed):${refused}\n")
  endif()
endfunction()

# rzqqv_check_own_levels(): called once, after every target of the project is made.
function(rzqqv_check_own_levels)
  if(RZQQV_SANITIZE OR RZQQV_TSAN)
    return()
  endif()
  rzqqv_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(places "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(options)
      list(JOIN options " " options)
      list(APPEND places "target ${target}|${options}")
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
      if(NOT IS_ABSOLUTE ${source})
        set(source ${folder}/${source})
      endif()
      get_source_file_property(own ${source} DIRECTORY ${folder} COMPILE_OPTIONS)
      get_source_file_property(flags ${source} DIRECTORY ${folder} COMPILE_FLAGS)
      set(all "")
      foreach(part own flags)
        if(${part})
          list(APPEND all ${${part}})
        endif()
      endforeach()
      if(all)
        list(JOIN all " " all)
        file(RELATIVE_PATH where ${CMAKE_SOURCE_DIR} ${source})
        list(APPEND places "${where}|${all}")
      endif()
    endforeach()
  endforeach()
  rzqqv_refuse_own_levels(${places})
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED PLANTED)
  rzqqv_refuse_own_levels(${PLANTED})
endif()
