# Writes one resource file as a C++ source holding its bytes.
#
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DSYMBOL=<identifier> -P EmbedResource.cmake
#
# The bytes go into an unsigned char array initialised from a string literal
# of hexadecimal escapes (compiles far faster than a brace list for large
# files); the array keeps one extra NUL at the end, the size constant gives
# the real length. Binary content, NUL bytes included, is kept exactly.
cmake_minimum_required(VERSION 3.25)

foreach(var INPUT OUTPUT SYMBOL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EmbedResource.cmake: ${var} is not set")
  endif()
endforeach()

file(SIZE "${INPUT}" size)
file(READ "${INPUT}" hex HEX)

# 64 bytes (128 hex digits) per source line.
set(d8 "........")
set(d64 "${d8}${d8}${d8}${d8}${d8}${d8}${d8}${d8}")
string(REGEX REPLACE "(${d64}${d64})" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" hex "${hex}")
string(REPLACE "\n" "\"\n    \"" hex "${hex}")

get_filename_component(name "${INPUT}" NAME)
set(content "// Generated from the resource ${name}; do not edit.\n#include <cstddef>\n\n")
string(APPEND content "namespace qy::resources::data {\n")
string(APPEND content "extern const unsigned char ${SYMBOL}[];\n")
string(APPEND content "extern const std::size_t ${SYMBOL}_size;\n")
string(APPEND content "const unsigned char ${SYMBOL}[${size} + 1] =\n    \"${hex}\";\n")
string(APPEND content "const std::size_t ${SYMBOL}_size = ${size};\n")
string(APPEND content "}  // namespace qy::resources::data\n")

# Write through a temporary file so that an interrupted run never leaves a
# half-written source behind.
file(WRITE "${OUTPUT}.tmp" "${content}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
