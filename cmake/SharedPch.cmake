# The standard library's most used headers, precompiled once for each set of compile options and
# read by every C++ target compiled with that set.
#
# A quarter to two fifths of a library unit's compile time was parsing the same standard headers
# again (docs/performance.md); a precompiled header of the ones most files include takes that off,
# and more headers would cost more in loading the larger file than they save. Every file of a
# target reads them first, so a file that forgets one of their includes still compiles: a build
# configured with -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON shows it.
#
# A header is precompiled for one set of options (sanitizers, optimisation, position-independent
# code): each distinct set gets a host target of its own, an empty object library compiled with
# exactly those options, and the targets with the same options reuse its header. A file whose
# definitions the compiler finds at odds with the header parses the headers itself; the result is
# the same either way, since the header holds nothing but standard headers.
set(RZQQV_SHARED_PCH_HEADERS
  <cstdint> <cstddef> <cstring> <cstdio> <cstdlib> <array> <vector> <string> <algorithm>
  <memory> <functional> <map> <set>)

# rzqqv_links_test_framework(TARGET OUT): whether TARGET links the test framework, itself or
# through the project's libraries it links.
function(rzqqv_links_test_framework target out)
  get_property(known GLOBAL PROPERTY RZQQV_TEST_FRAMEWORK_${target} SET)
  if(NOT known)
    set(found OFF)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    if(links)
      foreach(link ${links})
        if(link MATCHES "^GTest::")
          set(found ON)
        elseif(TARGET ${link})
          get_target_property(imported ${link} IMPORTED)
          if(NOT imported)
            rzqqv_links_test_framework(${link} found_below)
            if(found_below)
              set(found ON)
            endif()
          endif()
        endif()
        if(found)
          break()
        endif()
      endforeach()
    endif()
    set_property(GLOBAL PROPERTY RZQQV_TEST_FRAMEWORK_${target} ${found})
  endif()
  get_property(found GLOBAL PROPERTY RZQQV_TEST_FRAMEWORK_${target})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# rzqqv_share_precompiled_headers(): called once, after every target of the project is made.
function(rzqqv_share_precompiled_headers)
  set(host_source ${CMAKE_BINARY_DIR}/shared_pch_host.cpp)
  file(CONFIGURE OUTPUT ${host_source} CONTENT "// Compiled only for its precompiled header.\n")
  rzqqv_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    if(NOT sources)
      continue()
    endif()
    # A file compiled with options of its own (another optimisation level) parses the headers
    # itself: a header precompiled with other options can even crash the compiler.
    get_target_property(folder ${target} SOURCE_DIR)
    foreach(source ${sources})
      if(NOT IS_ABSOLUTE ${source})
        set(source ${folder}/${source})
      endif()
      get_source_file_property(own ${source} DIRECTORY ${folder} COMPILE_OPTIONS)
      if(own)
        set_source_files_properties(${source} DIRECTORY ${folder} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
    get_target_property(options ${target} COMPILE_OPTIONS)
    get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
    if(type STREQUAL "SHARED_LIBRARY")
      set(pic ON)
    elseif(NOT pic)
      set(pic OFF)
    endif()
    get_target_property(standard ${target} CXX_STANDARD)
    # The tests' code reads the test framework's headers too, which in a test unit cost as much to
    # parse as the standard ones.
    set(headers ${RZQQV_SHARED_PCH_HEADERS})
    rzqqv_links_test_framework(${target} tests)
    if(tests)
      list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
    endif()
    # Warnings do not change what a header compiles to, nor does the clone's folder (mapped away).
    set(key_options ${options})
    list(FILTER key_options EXCLUDE REGEX "^-W")
    string(REPLACE "${CMAKE_SOURCE_DIR}" "" key_options "${key_options}")
    string(MD5 key "${key_options}|${pic}|${standard}|${headers}")
    string(SUBSTRING ${key} 0 10 key)
    set(host rzqqv_pch_${key})
    if(NOT TARGET ${host})
      add_library(${host} OBJECT ${host_source})
      set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE ${pic})
      if(options)
        set_property(TARGET ${host} PROPERTY COMPILE_OPTIONS "${options}")
      endif()
      if(standard)
        set_property(TARGET ${host} PROPERTY CXX_STANDARD ${standard})
      endif()
      target_precompile_headers(${host} PRIVATE ${headers})
      # The compiled header differs from one compilation to the next, even of the same header with
      # the same options: the compiler cache hashes this stand-in beside it instead
      # (cmake/ccache_launcher.sh.in), which names what the header is made of.
      file(WRITE ${CMAKE_BINARY_DIR}/CMakeFiles/${host}.dir/cmake_pch.hxx.gch.sum
        "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} ${key}\n")
      if(tests)
        # With the definitions the test framework gives the code that uses it.
        find_package(GTest REQUIRED)
        target_link_libraries(${host} PRIVATE GTest::gmock GTest::gtest)
      endif()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${host})
  endforeach()
endfunction()
