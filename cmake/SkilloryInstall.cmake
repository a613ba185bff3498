# Where `cmake --install` puts Skillory on a Linux desktop.
#
# The program finds localsettings.dat, its report layouts and its local pages beside its executable
# (the program folder). Installed, that folder is <prefix>/lib/skillory: the executables lie there,
# the files they read lie in <prefix>/share/skillory and are linked into the program folder, and
# <prefix>/bin links to the executables. The program folder works out the same way in the build
# folder (bin/) and installed, and a relative link keeps a DESTDIR or package root movable.

include(GNUInstallDirs)

set(SKILLORY_INSTALL_PROGRAMDIR "lib/skillory" CACHE STRING
  "The program folder, relative to the install prefix: the executables and what they read beside them")
set(SKILLORY_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/skillory")

# From the program folder to the shared data and from bin/ to the program folder, as relative links.
file(RELATIVE_PATH skillory_data_from_program "/p/${SKILLORY_INSTALL_PROGRAMDIR}" "/p/${SKILLORY_INSTALL_DATADIR}")
file(RELATIVE_PATH skillory_program_from_bin "/p/${CMAKE_INSTALL_BINDIR}" "/p/${SKILLORY_INSTALL_PROGRAMDIR}")

# Makes <folder>/<name> at install time a symbolic link to <target> (relative to <folder>).
function(skillory_install_link folder name target)
  install(CODE "
    set(skillory_link_folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${folder}\")
    file(MAKE_DIRECTORY \"\${skillory_link_folder}\")
    file(REMOVE_RECURSE \"\${skillory_link_folder}/${name}\")
    message(STATUS \"Linking: \${skillory_link_folder}/${name} -> ${target}\")
    file(CREATE_LINK \"${target}\" \"\${skillory_link_folder}/${name}\" SYMBOLIC)")
endfunction()

# The program and its tools, each also reachable from bin/.
set(skillory_installed_programs
  skillory skillory-report skillory-create-db skillory-sample-data skillory-protect-password)
install(TARGETS ${skillory_installed_programs} RUNTIME DESTINATION "${SKILLORY_INSTALL_PROGRAMDIR}")
foreach(program IN LISTS skillory_installed_programs)
  skillory_install_link("${CMAKE_INSTALL_BINDIR}" "${program}" "${skillory_program_from_bin}/${program}")
endforeach()

# What the program reads beside itself: the report layouts.
install(FILES ${skillory_report_layouts} DESTINATION "${SKILLORY_INSTALL_DATADIR}/Reports")
skillory_install_link("${SKILLORY_INSTALL_PROGRAMDIR}" Reports "${skillory_data_from_program}/Reports")
# ... and the language files of the languages shipped.
install(FILES ${skillory_language_files} DESTINATION "${SKILLORY_INSTALL_DATADIR}")
foreach(language_file IN LISTS skillory_language_files)
  get_filename_component(language_file_name "${language_file}" NAME)
  skillory_install_link("${SKILLORY_INSTALL_PROGRAMDIR}" "${language_file_name}"
    "${skillory_data_from_program}/${language_file_name}")
endforeach()

# The help book is built into the program; a copy to read in a browser goes with the documentation,
# next to the copyright statement.
install(FILES "${PROJECT_SOURCE_DIR}/resources/help/training-help.html" "${PROJECT_SOURCE_DIR}/resources/debian/copyright"
  DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/skillory")

# The desktop's view of the program: menu entry, icon, software-centre description, and the type of
# the prepared report files it opens.
set(skillory_desktop "${PROJECT_SOURCE_DIR}/resources/desktop")
set(skillory_app_id org.skillory.Skillory)
install(FILES "${skillory_desktop}/${skillory_app_id}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${skillory_desktop}/${skillory_app_id}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${skillory_desktop}/${skillory_app_id}.mime.xml"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages" RENAME "${skillory_app_id}.xml")
install(FILES "${skillory_desktop}/icons/${skillory_app_id}.svg"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
foreach(size 16 32 48 64 128 256)
  install(FILES "${skillory_desktop}/icons/${size}x${size}/${skillory_app_id}.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
