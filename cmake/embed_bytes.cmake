# Turns a binary file into a C++ source holding its bytes: -DIN=<file> -DOUT=<source>.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" hex_len)
math(EXPR size "${hex_len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUT}
"// Generated from resources/draws.dat at build time; do not edit.\n"
"#include <cstddef>\n#include <cstdint>\n\n"
"namespace lk {\n"
"extern const std::uint8_t kBuiltinDrawBlock[];\n"
"extern const std::size_t kBuiltinDrawBlockSize;\n"
"const std::uint8_t kBuiltinDrawBlock[] = {\n    ${bytes}\n};\n"
"const std::size_t kBuiltinDrawBlockSize = ${size};\n"
"}  // namespace lk\n")
