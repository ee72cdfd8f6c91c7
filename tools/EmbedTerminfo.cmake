# Writes the compiled terminal description that tic made into DIR as a C++ array in OUT.
# Usage: cmake -DDIR=<tic output folder> -DOUT=<file.cpp> -P EmbedTerminfo.cmake
file(GLOB_RECURSE compiled ${DIR}/*/ledgerly-ansi)
list(LENGTH compiled found)
if(NOT found EQUAL 1)
  message(FATAL_ERROR "tic made no single ledgerly-ansi entry")
endif()
file(READ ${compiled} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT}.new "// Made at build time by tic from platform/ledgerly-ansi.ti.\n#include <cstddef>\n"
  "extern const unsigned char Builtin_Terminfo[] = {${bytes}};\n"
  "extern const size_t Builtin_Terminfo_Size = ${size};\n")
file(RENAME ${OUT}.new ${OUT})
