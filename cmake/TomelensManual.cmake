# Manual pages. Each program's page in docs/man is the one text of its
# manual: the build renders it to plain text for the program's --help and
# compresses it for installing, so the two cannot drift apart.
find_program(TOMELENS_GROFF groff REQUIRED)
find_program(TOMELENS_GZIP gzip REQUIRED)

# The installed places the pages name.
set(TOMELENS_DATA_DIR ${CMAKE_INSTALL_PREFIX}/share/tomelens)
set(TOMELENS_DOC_DIR ${CMAKE_INSTALL_PREFIX}/share/doc/tomelens)

# tomelens_manual(TARGET PAGE SYMBOL): the page docs/man/PAGE for program
# TARGET. TARGET's sources may include "PAGE.h", which defines the manual's
# text as `inline constexpr char SYMBOL[]`; the page is installed in
# share/man/man1.
function(tomelens_manual target page symbol)
  set(dir ${PROJECT_BINARY_DIR}/man)
  set(roff ${dir}/${page})
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page} ${roff} @ONLY)
  add_custom_command(
    OUTPUT ${dir}/${page}.h
    COMMAND ${CMAKE_COMMAND} -DGROFF=${TOMELENS_GROFF} -DPAGE=${roff}
            -DSYMBOL=${symbol} -DOUTPUT=${dir}/${page}.h
            -P ${PROJECT_SOURCE_DIR}/cmake/render_manual.cmake
    DEPENDS ${roff} ${PROJECT_SOURCE_DIR}/cmake/render_manual.cmake
    COMMENT "Rendering the manual ${page}"
    VERBATIM)
  # -n: no name or time in the archive, so the package builds the same twice.
  add_custom_command(
    OUTPUT ${dir}/${page}.gz
    COMMAND ${TOMELENS_GZIP} -9nkf ${roff}
    DEPENDS ${roff}
    VERBATIM)
  target_sources(${target} PRIVATE ${dir}/${page}.h ${dir}/${page}.gz)
  target_include_directories(${target} PRIVATE ${dir})
  install(FILES ${dir}/${page}.gz DESTINATION share/man/man1)
endfunction()
