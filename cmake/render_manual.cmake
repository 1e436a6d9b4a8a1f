# cmake -DGROFF=... -DPAGE=roff -DSYMBOL=name -DOUTPUT=header -P render_manual.cmake
# Renders a manual page as plain text, 80 columns, and writes it as a C++
# header with one string. Any complaint of groff about the page fails the
# build.
execute_process(
  COMMAND ${GROFF} -man -Tascii -P-cbou -rLL=78n -ww ${PAGE}
  OUTPUT_VARIABLE text
  ERROR_VARIABLE complaints
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT complaints STREQUAL "")
  message(FATAL_ERROR "groff on ${PAGE}: ${status}\n${complaints}")
endif()

# Runs of empty lines become one, as `man` shows them.
string(REGEX REPLACE "\n\n\n+" "\n\n" text "${text}")
string(REGEX REPLACE "^\n+" "" text "${text}")
string(REGEX REPLACE "\n+$" "\n" text "${text}")
if(text MATCHES "\\)manual\"")
  message(FATAL_ERROR "${PAGE}: the text holds the end of the string it is put in")
endif()

get_filename_component(name ${PAGE} NAME)
file(WRITE ${OUTPUT}
  "#pragma once\n"
  "// Written by the build from docs/man/${name}: the manual that --help prints.\n"
  "inline constexpr char ${SYMBOL}[] = R\"manual(${text})manual\";\n")
