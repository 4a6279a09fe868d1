# The x64 build's tests and setup program use files of the x86 build, which the x86 preset makes in
# X86_BUILD from the same sources: each of them lies there where this build has its own.
if(ARCHITECTURE STREQUAL "x64")
  set(X86_BUILD ${PROJECT_SOURCE_DIR}/build/x86 CACHE PATH "The x86 build's folder, whose files the x64 build's tests use")
endif()

# x86_file(<variable> <file>): the x86 build's file at the place of <file> in this build, such as
# $<TARGET_FILE:roster>, as a generator expression.
function(x86_file variable file)
  set(${variable} "$<PATH:ABSOLUTE_PATH,$<PATH:RELATIVE_PATH,${file},${CMAKE_BINARY_DIR}>,${X86_BUILD}>" PARENT_SCOPE)
endfunction()
