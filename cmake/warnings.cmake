# The warnings every target of ours is built with: quindle_warnings(TARGET...)
# gives them to each target for its own sources only, so that a target that
# links one of ours does not inherit them, and third-party headers (found as
# system headers through their imported targets) are not held to them.
# Whether a warning fails the build is the target's COMPILE_WARNING_AS_ERROR,
# which CI's presets turn on through CMAKE_COMPILE_WARNING_AS_ERROR; a user's
# build tolerates a warning that a newer compiler may add.
set(QUINDLE_WARNING_FLAGS
  -Wall -Wextra -Wpedantic
  -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
  -Wnon-virtual-dtor -Woverloaded-virtual -Wmissing-declarations)

function(quindle_warnings)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE ${QUINDLE_WARNING_FLAGS})
  endforeach()
endfunction()
