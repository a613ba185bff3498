# CPack's settings for the Debian package, read by `cpack --config` in scripts/package, which
# passes in its environment SKILLORY_BUILD_DIR (a finished build), SKILLORY_PACKAGE_EXTRA (a folder
# of files laid over the package root) and SKILLORY_VERSION. The build itself knows nothing of
# packaging.
set(SKILLORY_BUILD_DIR "$ENV{SKILLORY_BUILD_DIR}")
set(SKILLORY_PACKAGE_EXTRA "$ENV{SKILLORY_PACKAGE_EXTRA}")
set(SKILLORY_VERSION "$ENV{SKILLORY_VERSION}")

set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS "${SKILLORY_BUILD_DIR};Skillory;ALL;/")
set(CPACK_CMAKE_GENERATOR Ninja)
set(CPACK_INSTALLED_DIRECTORIES "${SKILLORY_PACKAGE_EXTRA};.")
set(CPACK_PACKAGE_DIRECTORY "${SKILLORY_BUILD_DIR}/package")
set(CPACK_PACKAGE_NAME skillory)
set(CPACK_PACKAGE_VENDOR "Skillory")
set(CPACK_PACKAGE_VERSION "${SKILLORY_VERSION}")
set(CPACK_PACKAGE_FILE_NAME "skillory-${SKILLORY_VERSION}") # renamed the Debian way (DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "staff training database")
set(CPACK_PACKAGE_DESCRIPTION
  "Skillory runs a company's staff training: training requests with two approvals,
training events with their trainees, scores, resources and costs, courses with
goals, action steps and resources, quizzes, and employees with their position
history. Many users work on one shared database (SQLite, PostgreSQL or SQL
Server), each signing in with a name and a password.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Skillory developers <skillory@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/skillory")
# dpkg-shlibdeps names the libraries the executables link; what is loaded at run time is named
# here: Qt's SQL drivers (the embedded SQLite database and PostgreSQL; SQL Server through ODBC is
# a suggestion) and the fonts the report layouts are drawn with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6sql6-sqlite, libqt6sql6-psql, fonts-liberation, fonts-dejavu-core, fonts-dejavu-extra")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-odbc, tdsodbc")
