# The files the Windows programs load from beside them (cross build), in one list read by the
# packaging (installer and zip) and by the build tree's Wine runs:
#   LX40_WINDOWS_RUNTIME  entries "<folder in the installation>|<file>" ("." beside the programs):
#                         the compiler's runtime DLLs and, with the windows, Qt's DLLs and the two
#                         plugins they load (the Windows platform, the Windows style). Qt stays a
#                         set of DLLs a user can replace (its LGPL).
#   LX40_WINDOWS_LICENSES the licence and copyright texts that go with them (folder "licenses").
#   ${CMAKE_BINARY_DIR}/wine-dll-path  the Windows folders (Z:\...) holding those DLLs, which
#                         scripts/wine-run.sh gives Wine as WINEPATH, so that the programs and
#                         tests run from the build tree.
# Programs linked with the runtime built in (lx40_windows_program ... ALONE) need none of it.
if(NOT (WIN32 AND CMAKE_CROSSCOMPILING))
  return()
endif()

set(LX40_WINDOWS_RUNTIME)
set(LX40_WINDOWS_LICENSES)
set(_dll_folders)

foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(_path "${_path}" REALPATH)
  if(NOT EXISTS "${_path}")
    message(FATAL_ERROR "the compiler has no ${dll}")
  endif()
  list(APPEND LX40_WINDOWS_RUNTIME ".|${_path}")
  get_filename_component(_folder "${_path}" DIRECTORY)
  list(APPEND _dll_folders "${_folder}")
endforeach()
# The compiler's runtime (GCC's runtime library exception) and the thread library's notices.
foreach(doc gcc-mingw-w64-base mingw-w64-common)
  if(NOT EXISTS /usr/share/doc/${doc}/copyright)
    message(FATAL_ERROR "no /usr/share/doc/${doc}/copyright (package ${doc})")
  endif()
  list(APPEND LX40_WINDOWS_LICENSES "/usr/share/doc/${doc}/copyright|${doc}-copyright.txt")
endforeach()

if(LX40_WITH_GUI)
  # The file an imported Qt target stands for (its DLL for a library or a plugin).
  function(_lx40_imported_file target out)
    foreach(property IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION_RELWITHDEBINFO IMPORTED_LOCATION)
      get_target_property(_file ${target} ${property})
      if(_file)
        set(${out} "${_file}" PARENT_SCOPE)
        return()
      endif()
    endforeach()
    message(FATAL_ERROR "Qt's ${target} names no file: is Qt for Windows built as DLLs?")
  endfunction()
  foreach(entry .|Qt6::Core .|Qt6::Gui .|Qt6::Widgets platforms|Qt6::QWindowsIntegrationPlugin
                styles|Qt6::QWindowsVistaStylePlugin)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 _into)
    list(GET entry 1 _target)
    _lx40_imported_file(${_target} _file)
    if(NOT _file MATCHES "\\.dll$")
      message(FATAL_ERROR "Qt's ${_target} is ${_file}, not a DLL: rebuild Qt for Windows")
    endif()
    list(APPEND LX40_WINDOWS_RUNTIME "${_into}|${_file}")
    if(_into STREQUAL ".")
      get_filename_component(_folder "${_file}" DIRECTORY)
      list(APPEND _dll_folders "${_folder}")
    endif()
  endforeach()
  # Qt's licence texts, its source package's copyright file and where that source is kept
  # (scripts/build-qt-windows.sh puts them beside Qt).
  file(GLOB _qt_licenses "${LX40_QT_WINDOWS}/licenses/*.txt")
  if(NOT _qt_licenses)
    message(FATAL_ERROR "no licence texts in ${LX40_QT_WINDOWS}/licenses: rebuild Qt for Windows")
  endif()
  foreach(_file IN LISTS _qt_licenses)
    get_filename_component(_name "${_file}" NAME)
    list(APPEND LX40_WINDOWS_LICENSES "${_file}|${_name}")
  endforeach()
endif()

list(REMOVE_DUPLICATES _dll_folders)
set(_wine_path)
foreach(_folder IN LISTS _dll_folders)
  string(REPLACE "/" "\\" _folder "Z:${_folder}")
  list(APPEND _wine_path "${_folder}")
endforeach()
list(JOIN _wine_path ";" _wine_path_text)
file(WRITE ${CMAKE_BINARY_DIR}/wine-dll-path "${_wine_path_text}\n")
