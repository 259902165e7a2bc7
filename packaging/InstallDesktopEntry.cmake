# Run at install time: writes the desktop entry with the launcher's installed path in Exec, so the
# menu starts the launcher of this install even when its folder is not on the PATH.
# Expects PELNARO_BINDIR, PELNARO_APPLICATIONS_FOLDER, PELNARO_DESKTOP_TEMPLATE and
# PELNARO_CONFIGURED_FOLDER (a folder of the build to write the entry in first).

function(pelnaro_under_prefix folder result)
    if(IS_ABSOLUTE "${folder}")
        set(${result} "${folder}" PARENT_SCOPE)
    else()
        set(${result} "${CMAKE_INSTALL_PREFIX}/${folder}" PARENT_SCOPE)
    endif()
endfunction()

pelnaro_under_prefix("${PELNARO_BINDIR}" bin_folder)
pelnaro_under_prefix("${PELNARO_APPLICATIONS_FOLDER}" applications_folder)
set(launcher "${bin_folder}/pelnaro-launcher")

if(launcher MATCHES "[\n\r\t]")
    message(FATAL_ERROR "A desktop entry cannot name a launcher path holding a line break or tab: ${launcher}")
endif()
# Exec's own rules: a path of plain characters stands as it is; any other is quoted, with \ " `
# and $ escaped inside the quotes, then every \ doubled again as the key file's string rules ask,
# and % written as %% so it is not taken for a field code.
if(launcher MATCHES "^[A-Za-z0-9/._+-]+$")
    set(DESKTOP_EXEC "${launcher}")
else()
    string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" quoted "${launcher}")
    string(REPLACE "\\" "\\\\" quoted "${quoted}")
    string(REPLACE "%" "%%" quoted "${quoted}")
    set(DESKTOP_EXEC "\"${quoted}\"")
endif()

# Written beside the build's other files first, so that file(INSTALL) adds DESTDIR, the mode
# and the manifest entry as for every other installed file.
string(RANDOM LENGTH 8 unique)
set(configured "${PELNARO_CONFIGURED_FOLDER}/pelnaro.desktop.${unique}")
configure_file("${PELNARO_DESKTOP_TEMPLATE}" "${configured}" @ONLY)
file(INSTALL "${configured}" DESTINATION "${applications_folder}" RENAME pelnaro.desktop
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(REMOVE "${configured}")
