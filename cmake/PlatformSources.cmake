# The platform-file rule of every module: a file Name_posix.cpp is built on Linux only,
# Name_xdg.cpp (the Linux desktop) on Linux only, Name_win32.cpp on Windows only; every other
# file everywhere. The core builds for these two systems only.
#   lx40_platform_sources(VAR): drops from the list VAR the files this system does not build.
function(lx40_platform_sources var)
  set(files ${${var}})
  if(WIN32)
    list(FILTER files EXCLUDE REGEX "_(posix|xdg)\\.cpp$")
  elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    list(FILTER files EXCLUDE REGEX "_win32\\.cpp$")
  else()
    message(FATAL_ERROR "no platform files for ${CMAKE_SYSTEM_NAME} (Linux and Windows only)")
  endif()
  set(${var} ${files} PARENT_SCOPE)
endfunction()
