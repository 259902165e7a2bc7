# The Debian package: `cpack -G DEB` in the build folder makes pelnaro_<version>_<arch>.deb from
# the install rules, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelnaro)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Soranoki")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "card drill for English sentence patterns")
# The desktop entry is written by install code that reads the install prefix; with DESTDIR that
# prefix is the package's /usr, not the folder where the package is assembled.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pelnaro developers <pelnaro@example.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://pelnaro.example.org/")
# The control files are root's and readable by all, as dpkg expects, whatever the umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack indents each line for the control file; the lines are kept short as Debian asks.
set(CPACK_PACKAGE_DESCRIPTION "Pelnaro is a drill window for memorising cards, made for Japanese
learners of English sentence patterns. A deck is a text file of question,
answer and explanation triples; cards marked memorised move to the end of
the deck, so that later passes visit only what is still unlearned.")

# Qt finds its window-system plugins, its Japanese texts and the program's Japanese faces at run
# time, so no library link names those packages.
set(runtime_packages "qt6-qpa-plugins, qt6-translations-l10n, fonts-ipafont-gothic")
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${runtime_packages}")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libqt6widgets6 (>= 6.4.2), libqt6gui6 (>= 6.4.2), libqt6core6 (>= 6.4.2), libqt6texttospeech6 (>= 6.4.2), libsqlite3-0 (>= 3.40.1), libzstd1 (>= 1.5.4), libminizip1 (>= 1.1), libxxhash0 (>= 0.8.1), libglib2.0-0 (>= 2.74), libstdc++6 (>= 12), libc6 (>= 2.34), ${runtime_packages}")
endif()
# Speech engines are plugins found at run time: the desktop's speech service, and Flite for
# English voices that work offline.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-speech-speechd-plugin, qt6-speech-flite-plugin")

include(CPack)
