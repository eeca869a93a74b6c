# What is installed beside the programs and their shipped files: the manual
# pages, the desktop entry with its icon, and the package's documents, compressed as Debian wants them; and the
# Debian package that `make deb` builds from all of it with CPack.

# gzip -9n: no name or time stamp inside, so the same text gives the same file.
set(QUARLO_COMPRESSED_DIR ${CMAKE_BINARY_DIR}/compressed)
file(MAKE_DIRECTORY ${QUARLO_COMPRESSED_DIR})
function(quarlo_compressed source output)
  add_custom_command(OUTPUT ${QUARLO_COMPRESSED_DIR}/${output}
    COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${source} ${QUARLO_COMPRESSED_DIR}/${output}
    DEPENDS ${source} VERBATIM)
endfunction()

set(QUARLO_MAN_PAGES "")
foreach(page quarlo klosbend recmgr)
  quarlo_compressed(${CMAKE_SOURCE_DIR}/docs/${page}.1 ${page}.1.gz)
  list(APPEND QUARLO_MAN_PAGES ${QUARLO_COMPRESSED_DIR}/${page}.1.gz)
endforeach()
quarlo_compressed(${CMAKE_SOURCE_DIR}/docs/quarlo.conf.5 quarlo.conf.5.gz)
quarlo_compressed(${CMAKE_CURRENT_LIST_DIR}/changelog changelog.gz)
add_custom_target(compressed_docs ALL DEPENDS ${QUARLO_MAN_PAGES} ${QUARLO_COMPRESSED_DIR}/quarlo.conf.5.gz
                                            ${QUARLO_COMPRESSED_DIR}/changelog.gz)

install(FILES ${QUARLO_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QUARLO_COMPRESSED_DIR}/quarlo.conf.5.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)
# A commented settings file to copy to ~/.config/quarlo/quarlo.conf.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/examples/quarlo.conf DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
# The desktop's application menu starts QUARLO in the user's terminal.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quarlo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quarlo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/copyright
              ${QUARLO_COMPRESSED_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package: quarlo_<version>_<arch>.deb, the programs stripped, its
# Depends found by dpkg-shlibdeps from the libraries the programs link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarlo)
set(CPACK_PACKAGE_VENDOR "The QUARLO developers")
set(CPACK_PACKAGE_CONTACT "QUARLO developers <quarlo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen editor for business and form letters")
# Debian's long description: lines of at most 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "QUARLO edits one letter of 312 lines of 79 characters on an 80 x 25"
  "terminal screen, with pull-down menus, insert and overtype, word wrap, a"
  "tab ruler, line blocks, paragraph refill, search and replace, letter files"
  "in code page 437, printing with form-letter blocks, help pages and six"
  "colour sets, with the keys and texts of its DOS original."
  ""
  "The package also holds klosbend, which resets and unloads the suite's"
  "resident record manager, and recmgr, a small stand-in for that record"
  "manager.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by name at the first spelling check, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libhunspell-${HUNSPELL_SERIES}-0")
# Not libraries, so not in Depends: the font of PDF print runs, lp for CUPS,
# and a dictionary for Alt-S (en_US is the default language).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, cups-client, hunspell-en-us | hunspell-dictionary")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
