# cmake -DINPUT=file -DOUTPUT=header -DSYMBOL=name -DKIND=text|bytes -P embed_file.cmake
# Writes a file as a C++ header: text as one raw string `SYMBOL`, bytes as an
# array `SYMBOL` with its size `SYMBOL`Size.
get_filename_component(name ${INPUT} NAME)
if(KIND STREQUAL "text")
  file(READ ${INPUT} content)
  if(content MATCHES "\\)embed\"")
    message(FATAL_ERROR "${INPUT} holds the end of the string it is put in")
  endif()
  file(WRITE ${OUTPUT}
    "#pragma once\n// Written by the build from ${name}.\n"
    "inline constexpr char ${SYMBOL}[] = R\"embed(${content})embed\";\n")
else()
  file(READ ${INPUT} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){24})" "\\1\n" bytes "${bytes}")
  file(WRITE ${OUTPUT}
    "#pragma once\n// Written by the build from ${name}.\n#include <cstddef>\n"
    "inline constexpr unsigned char ${SYMBOL}[] = {\n${bytes}\n};\n"
    "inline constexpr std::size_t ${SYMBOL}Size = ${size};\n")
endif()
