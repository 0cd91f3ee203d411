# The folders are floors: app > game > course > club, physics > platform, math.
# quindle_floor(NAME SOURCES file... [FLOORS floor...] [LIBRARIES library...])
# makes the folder's library, quindle_NAME, linked to the libraries of the
# floors below it that it uses and to the system's libraries, and nothing
# else. With the tests, tests/CMakeLists.txt links every object of each floor
# with those alone, so that a call into a floor above fails to link.
function(quindle_floor name)
  cmake_parse_arguments(PARSE_ARGV 1 floor "" "" "SOURCES;FLOORS;LIBRARIES")
  add_library(quindle_${name} STATIC ${floor_SOURCES})
  target_include_directories(quindle_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  set(below)
  foreach(lower IN LISTS floor_FLOORS)
    list(APPEND below quindle_${lower})
  endforeach()
  target_link_libraries(quindle_${name} PUBLIC ${below} ${floor_LIBRARIES})
  quindle_warnings(quindle_${name})
  set_property(GLOBAL APPEND PROPERTY QUINDLE_FLOORS ${name})
endfunction()
