# The header-only libraries of lx40 (src/cli): CLI11 parses every command line, nlohmann-json
# writes the JSON that monitor and analyse print (Debian's libcli11-dev and nlohmann-json3-dev,
# scripts/install-deps.sh). Their headers hold no platform code, so the Windows cross build uses
# the host's copies too: they are found outside the cross root (NO_CMAKE_FIND_ROOT_PATH) and
# reached through a folder of the build tree that holds only them, never through /usr/include
# itself, whose C library headers must not reach the cross compiler.
set(_lx40_headers ${CMAKE_BINARY_DIR}/header-libraries)
foreach(_lib CLI11:CLI/CLI.hpp nlohmann_json:nlohmann/json.hpp)
  string(REPLACE ":" ";" _pair ${_lib})
  list(GET _pair 0 _name)
  list(GET _pair 1 _header)
  get_filename_component(_folder ${_header} DIRECTORY)
  find_path(LX40_${_name}_INCLUDE_DIR ${_header} PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
  if(NOT LX40_${_name}_INCLUDE_DIR)
    message(FATAL_ERROR "${_header} not found: run scripts/install-deps.sh")
  endif()
  file(MAKE_DIRECTORY ${_lx40_headers})
  file(CREATE_LINK ${LX40_${_name}_INCLUDE_DIR}/${_folder} ${_lx40_headers}/${_folder} SYMBOLIC)
  add_library(lx40_${_name} INTERFACE IMPORTED)
  set_target_properties(lx40_${_name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_lx40_headers})
endforeach()
