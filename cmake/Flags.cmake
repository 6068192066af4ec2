# Compiler flags shared by every target of the project.

# Narrow string literals are Shift-JIS: sources are UTF-8, the compiler converts.
add_compile_options(-finput-charset=UTF-8 -fexec-charset=CP932)
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

# The clone's folder is mapped away in __FILE__ and in the debug information: the objects are then
# the same in every clone folder, which lets the compiler cache serve a clone in another folder, and
# a failed test or a sanitizer report names its file from the clone's root.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)

if(RZQQV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The scenery loader is the program's one second thread: its tests also run under ThreadSanitizer
# in a build of their own (`make tsan`).
if(RZQQV_TSAN)
  if(RZQQV_SANITIZE)
    message(FATAL_ERROR "RZQQV_TSAN and RZQQV_SANITIZE cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
