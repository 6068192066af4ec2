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
  # The sanitized programs are linked at a fixed address: a position-independent one carries a
  # relocation for every pointer in its (redzoned) data, which doubles the time of each link.
  add_link_options(-no-pie)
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

# Relinking the test programs is most of a rebuild after a small change to the game: the LLVM linker
# links a sanitized test program in well under half the time of the default one. Without it the
# default linker serves.
find_program(RZQQV_LLD ld.lld)
if(RZQQV_LLD)
  add_link_options(-fuse-ld=lld)
endif()
