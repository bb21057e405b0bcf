# cmake --install: the program and its installation files in one program
# directory (the program finds them next to itself), a `zav` command on the PATH
# that links to it, and the desktop entry with its icon so that the desktop's
# menus offer Zav and open text files with it.
#
#   <prefix>/lib/zav/zav, english.prp, zav.syn, z/, bmp/
#   <prefix>/bin/zav -> ../lib/zav/zav
#   <prefix>/share/applications/zav.desktop
#   <prefix>/share/icons/hicolor/{scalable,48x48}/apps/zav.{svg,png}

include(GNUInstallDirs)

set(ZAV_INSTALL_PROGRAM_DIR lib/zav CACHE STRING "The program directory below the prefix")

install(TARGETS zav RUNTIME DESTINATION ${ZAV_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${ZAV_INSTALL_PROGRAM_DIR}
        PATTERN README.md EXCLUDE)

# The command on the PATH is a relative link, so that the installed tree can move.
file(RELATIVE_PATH ZAV_LINK_TARGET /${CMAKE_INSTALL_BINDIR} /${ZAV_INSTALL_PROGRAM_DIR}/zav)
install(CODE "
  set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zav\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(REMOVE \"\${link}\")
  message(STATUS \"Installing: \${link} -> ${ZAV_LINK_TARGET}\")
  file(CREATE_LINK \"${ZAV_LINK_TARGET}\" \"\${link}\" SYMBOLIC)
")

install(FILES ${PROJECT_SOURCE_DIR}/desktop/zav.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/zav.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/zav-48.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps
        RENAME zav.png)
