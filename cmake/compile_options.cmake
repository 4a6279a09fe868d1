# Options shared by every target of the project.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

add_compile_options(-Wall -Wextra)
# SSE2 arithmetic rounds every float and double to its own type, at any optimisation level; the x87
# unit would carry extra precision through expressions that must be exactly single or double.
add_compile_options(-msse2 -mfpmath=sse)
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# Fully static: the binaries need no MinGW runtime DLL beside them.
add_link_options(-static -static-libgcc -static-libstdc++)

# windres runs the C preprocessor over a script; have that write the files the script includes, which
# the build reads to rebuild the resources when an included script or header changes (windres writes
# no such list of its own).
set(CMAKE_RC_COMPILE_OBJECT
    "<CMAKE_RC_COMPILER> -O coff <DEFINES> <INCLUDES> <FLAGS> --preprocessor-arg=-MD --preprocessor-arg=-MT --preprocessor-arg=<OBJECT> --preprocessor-arg=-MF --preprocessor-arg=<DEP_FILE> <SOURCE> <OBJECT>")
