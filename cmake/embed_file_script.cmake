# Writes a C++ source holding the bytes of one file: cmake -DINPUT=... -DOUTPUT=... -DSYMBOL=... -P embed_file_script.cmake
file(READ "${INPUT}" content HEX)
string(LENGTH "${content}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.part" "// Generated from ${INPUT} at build time; do not edit.\n#include <cstddef>\n\nnamespace krast {\n"
  "extern const unsigned char ${SYMBOL}[] = {\n${bytes}0};  // a zero after the bytes lets text be read as a string\n"
  "\nextern const std::size_t ${SYMBOL}Size = ${size};\n}  // namespace krast\n")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
