# lx40_windows_program(TARGET ICON DESCRIPTION): on Windows, a window program without a console
# window, its icon (the first icon of the executable: the one the file association shows) and
# its version information.
function(lx40_windows_program target icon description)
  if(NOT WIN32)
    return()
  endif()
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE TRUE)
  set(LX40_RC_ICON "${icon}")
  set(LX40_RC_DESCRIPTION "${description}")
  set(LX40_RC_NAME "${target}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program.rc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
endfunction()
