# Makes the Debian package as the README does and holds it against a plain install: both give the
# same files and folders with the same modes, every one of them root's in the package; and
# lintian, where it is installed, reports no error and no warning.
# Run with cmake -D BUILD_DIR=... -D WORK_DIR=... -D CPACK=... [-D LINTIAN=...] -P
cmake_minimum_required(VERSION 3.25)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(failed)
        string(REPLACE ";" " " command "${ARGN}")
        message(FATAL_ERROR "${command} failed:\n${output}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

# Each entry as "mode path", the path relative to the folder.
function(list_tree folder result)
    run(find "${folder}" -mindepth 1 -printf "%M %P\n")
    string(REPLACE "\n" ";" entries "${output}")
    list(REMOVE_ITEM entries "")
    list(SORT entries)
    set(${result} "${entries}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
run("${CPACK}" -G DEB -B "${WORK_DIR}/package" --config "${BUILD_DIR}/CPackConfig.cmake")
file(GLOB packages "${WORK_DIR}/package/*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made ${count} packages: ${packages}")
endif()

run(dpkg-deb --contents "${packages}")
# Each line is "mode owner/group size date time path"; what is left after every root/root is
# taken out of the owner column is someone else's.
string(REGEX REPLACE "[^ \n]+ +([^ \n]+)[^\n]*" "\\1" owners "${output}")
string(REGEX REPLACE "root/root|\n" "" others "${owners}")
if(NOT others STREQUAL "")
    message(SEND_ERROR "not everything in the package is root's:\n${output}")
endif()

run(dpkg-deb --extract "${packages}" "${WORK_DIR}/unpacked")
run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${WORK_DIR}/installed")
list_tree("${WORK_DIR}/unpacked/usr" packaged)
list_tree("${WORK_DIR}/installed" installed)
if(NOT packaged STREQUAL installed)
    set(only_packaged ${packaged})
    list(REMOVE_ITEM only_packaged ${installed})
    set(only_installed ${installed})
    list(REMOVE_ITEM only_installed ${packaged})
    message(SEND_ERROR "the package and the install differ:\n"
        "only in the package: ${only_packaged}\nonly in the install: ${only_installed}")
endif()

if(LINTIAN)
    execute_process(COMMAND "${LINTIAN}" --fail-on error,warning "${packages}"
        RESULT_VARIABLE complaints OUTPUT_VARIABLE report ERROR_VARIABLE report)
    if(complaints)
        message(SEND_ERROR "lintian:\n${report}")
    endif()
endif()
