# Installs the build into a fresh prefix and checks the tree a desktop user gets.
# Run with cmake -D BUILD_DIR=... -D PREFIX=... -D DEMO_DIR=... [-D DESKTOP_FILE_VALIDATE=...] -P
cmake_minimum_required(VERSION 3.25)
set(failures 0)
macro(fail message)
    message(SEND_ERROR "${message}")
    math(EXPR failures "${failures} + 1")
endmacro()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

foreach(program bin/pelnaro bin/pelnaro-launcher)
    execute_process(COMMAND test -x "${PREFIX}/${program}" RESULT_VARIABLE not_executable)
    if(not_executable)
        fail("${program} is missing or not executable")
    endif()
endforeach()

# The shipped files are the demo's, byte for byte.
foreach(name sample.dat user103.txt)
    set(shipped "${PREFIX}/share/pelnaro/${name}")
    if(NOT EXISTS "${shipped}")
        fail("share/pelnaro/${name} is missing")
        continue()
    endif()
    file(SHA256 "${shipped}" shipped_hash)
    file(SHA256 "${DEMO_DIR}/${name}" demo_hash)
    if(NOT shipped_hash STREQUAL demo_hash)
        fail("share/pelnaro/${name} differs from the demo's")
    endif()
endforeach()

# Each PNG is really of the size its folder names: width and height stand in the IHDR chunk.
foreach(size 16 22 24 32 48 64 128 256)
    set(icon "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/pelnaro.png")
    if(NOT EXISTS "${icon}")
        fail("no ${size}x${size} icon")
        continue()
    endif()
    file(READ "${icon}" header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 32 8 width_hex)
    string(SUBSTRING "${header}" 40 8 height_hex)
    math(EXPR width "0x${width_hex}")
    math(EXPR height "0x${height_hex}")
    if(NOT header MATCHES "^89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
        fail("${size}x${size} icon is not a ${size}x${size} PNG (${width}x${height})")
    endif()
endforeach()
if(NOT EXISTS "${PREFIX}/share/icons/hicolor/scalable/apps/pelnaro.svg")
    fail("no scalable icon")
endif()

# Every program has its manual page; the licence, the release notes and the software centres'
# entry are there.
file(GLOB programs RELATIVE "${PREFIX}/bin" "${PREFIX}/bin/*")
foreach(program IN LISTS programs)
    if(NOT EXISTS "${PREFIX}/share/man/man1/${program}.1.gz")
        fail("no manual page for ${program}")
    endif()
endforeach()
foreach(document doc/pelnaro/copyright doc/pelnaro/changelog.gz
        metainfo/org.example.pelnaro.metainfo.xml)
    if(NOT EXISTS "${PREFIX}/share/${document}")
        fail("share/${document} is missing")
    endif()
endforeach()

set(entry "${PREFIX}/share/applications/pelnaro.desktop")
if(NOT EXISTS "${entry}")
    message(FATAL_ERROR "no desktop entry")
endif()
file(STRINGS "${entry}" lines ENCODING UTF-8)
foreach(expected
        "Type=Application" "Name=Pelnaro" "Name[ja]=ペルナロ" "Icon=pelnaro"
        "Exec=${PREFIX}/bin/pelnaro-launcher" "Categories=Education;" "Terminal=false"
        "Actions=editor;review;" "[Desktop Action editor]" "Name[ja]=デッキ編集"
        "Exec=${PREFIX}/bin/pelnaro-launcher --editor" "[Desktop Action review]"
        "Name[ja]=今日の復習" "Exec=${PREFIX}/bin/pelnaro-launcher --review")
    if(NOT expected IN_LIST lines)
        fail("the desktop entry lacks the line ${expected}")
    endif()
endforeach()
foreach(key "Comment=" "Comment\\[ja\\]=")
    set(found "${lines}")
    list(FILTER found INCLUDE REGEX "^${key}.")
    if(NOT found)
        fail("the desktop entry has no ${key} line")
    endif()
endforeach()
if(DESKTOP_FILE_VALIDATE)
    execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${entry}"
        RESULT_VARIABLE invalid OUTPUT_VARIABLE complaint ERROR_VARIABLE complaint)
    if(invalid OR complaint)
        fail("desktop-file-validate: ${complaint}")
    endif()
endif()

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} install checks failed")
endif()
message(STATUS "install tree checked")
