# The version and the release date of this source, read from the newest
# entry of docs/changelog (Debian's format), so that the project, the package,
# the manual page and the AppStream release all say what the changelog says.
# Sets QUINDLE_VERSION (1.0.0) and QUINDLE_RELEASE_DATE (2026-12-21).

set(changelog ${CMAKE_CURRENT_LIST_DIR}/../docs/changelog)
file(STRINGS ${changelog} heading LIMIT_COUNT 1 REGEX "^[a-z0-9][a-z0-9.+-]* \\(")
if(NOT heading MATCHES "^[a-z0-9.+-]+ \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
  message(FATAL_ERROR "docs/changelog: the first entry has no version such as (1.0.0): ${heading}")
endif()
set(QUINDLE_VERSION ${CMAKE_MATCH_1})

# The entry's trailer: " -- Name <address>  Mon, 21 Dec 2026 02:00:00 +0000".
file(STRINGS ${changelog} trailer LIMIT_COUNT 1 REGEX "^ -- ")
if(NOT trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "docs/changelog: the first entry's date is not as Debian writes it: ${trailer}")
endif()
set(day ${CMAKE_MATCH_1})
set(month_name ${CMAKE_MATCH_2})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${month_name} month)
if(month EQUAL -1)
  message(FATAL_ERROR "docs/changelog: no such month: ${month_name}")
endif()
math(EXPR month "${month} + 1")
foreach(part day month)
  string(LENGTH "${${part}}" length)
  if(length EQUAL 1)
    set(${part} 0${${part}})
  endif()
endforeach()
set(QUINDLE_RELEASE_DATE ${year}-${month}-${day})

# A new entry configures the build again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
unset(changelog)
unset(months)
