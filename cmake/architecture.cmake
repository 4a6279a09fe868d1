# The build's architecture and what follows from it, taken from the compiler: ARCHITECTURE (x86 or x64,
# the names the builds go by) and WINE_WINDOWS_LIBRARIES (the folder of Wine's Windows libraries of the
# architecture, where widl finds stdole2.tlb).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(ARCHITECTURE x64)
  set(WINE_WINDOWS_LIBRARIES /usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
else()
  set(ARCHITECTURE x86)
  set(WINE_WINDOWS_LIBRARIES /usr/lib/i386-linux-gnu/wine/i386-windows)
endif()
