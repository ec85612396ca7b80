# Cross-building for 64-bit Windows with Debian's MinGW-w64 (POSIX threads,
# which std::thread needs). The toolkit is found through its wx-config:
#   -DwxWidgets_CONFIG_EXECUTABLE=<toolkit>/bin/wx-config
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(DZZ_MINGW_HOST x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${DZZ_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DZZ_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${DZZ_MINGW_HOST}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DZZ_MINGW_HOST})
# and the toolkit's own libraries, which its wx-config names
if(wxWidgets_CONFIG_EXECUTABLE)
  get_filename_component(DZZ_WX_PREFIX "${wxWidgets_CONFIG_EXECUTABLE}/../.." ABSOLUTE)
  list(APPEND CMAKE_FIND_ROOT_PATH "${DZZ_WX_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One .exe that runs alone: no MinGW runtime DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
