# lx40_windows_program(TARGET ICON DESCRIPTION [CONSOLE] [ALONE]): on Windows, a window program
# without a console window (a console program with CONSOLE), its icon (the first icon of the
# executable: the one the file association shows), its version information and its application
# manifest (cmake/program.manifest.in). An ALONE program (one that links no Qt) has the
# compiler's runtime built in, so that it runs copied anywhere without the DLLs the others load
# from beside them (cmake/WindowsRuntime.cmake).
function(lx40_windows_program target icon description)
  if(NOT WIN32)
    return()
  endif()
  if(NOT "CONSOLE" IN_LIST ARGN)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE TRUE)
  endif()
  if("ALONE" IN_LIST ARGN)
    target_link_options(${target} PRIVATE -static)
  endif()
  set(LX40_RC_ICON "${icon}")
  set(LX40_RC_DESCRIPTION "${description}")
  set(LX40_RC_NAME "${target}")
  set(LX40_RC_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program.manifest.in ${LX40_RC_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program.rc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
endfunction()
