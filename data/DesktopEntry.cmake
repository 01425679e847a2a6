# Runs at install time: writes a desktop entry whose Exec names the program where it is being
# installed (the install prefix given then, e.g. /usr for the package), and installs it.

# One argument of a .desktop Exec key: double quotes with \ " ` $ escaped, "%" doubled, and then
# the string-value escape of the backslash.
function(lx40_desktop_exec_argument out path)
  string(REPLACE "\\" "\\\\" q "${path}")
  string(REPLACE "\"" "\\\"" q "${q}")
  string(REPLACE "`" "\\`" q "${q}")
  string(REPLACE "$" "\\$" q "${q}")
  string(REPLACE "%" "%%" q "${q}")
  string(REPLACE "\\" "\\\\" q "${q}")
  set(${out} "\"${q}\"" PARENT_SCOPE)
endfunction()

# template: the .desktop.in file; work: a folder for the written entry; bindir, datadir: the
# install folders (relative to the prefix or absolute); program: the executable's name.
function(lx40_install_desktop_entry template work bindir datadir program)
  foreach(dir bindir datadir)
    if(NOT IS_ABSOLUTE "${${dir}}")
      set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
    endif()
  endforeach()
  lx40_desktop_exec_argument(LX40_EXEC "${bindir}/${program}")
  get_filename_component(name "${template}" NAME_WLE)
  configure_file("${template}" "${work}/${name}" @ONLY)
  file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE FILES "${work}/${name}")
endfunction()
