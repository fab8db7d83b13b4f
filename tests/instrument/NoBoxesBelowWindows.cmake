# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when code below the window layer opens a box or sets the cursor itself instead of asking
# the prompter (platform/Prompter.h): instrument/ and color/ include no box header, and
# instrument/ not the application object. color/TrxSetVisual is a dialog and may.
# Run as: cmake -DSOURCE_DIR=<tree> -P NoBoxesBelowWindows.cmake
cmake_minimum_required(VERSION 3.20)
set(rules
    "instrument:platform/MessageBox.h"
    "instrument:platform/MessageParent.h"
    "instrument:platform/Responder.h"
    "instrument:platform/Application.h"
    "color:platform/MessageBox.h"
    "color:platform/MessageParent.h"
    "color:platform/Responder.h")
set(allowed "color/TrxSetVisual.cpp" "color/TrxSetVisual.h")

set(violations "")
foreach(rule ${rules})
    string(REPLACE ":" ";" parts "${rule}")
    list(GET parts 0 folder)
    list(GET parts 1 header)
    file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.cpp
        ${SOURCE_DIR}/${folder}/*.h)
    foreach(source ${sources})
        if(source IN_LIST allowed)
            continue()
        endif()
        file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${header}[\">]")
        if(lines)
            list(APPEND violations "${source} includes ${header}")
        endif()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "Boxes and the cursor go through platform/Prompter.h here:\n  ${text}")
endif()
message(STATUS "No box or cursor header below the window layer")
