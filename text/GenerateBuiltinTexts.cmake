# SPDX-License-Identifier: GPL-3.0-or-later
# Turns the English language files into a C++ source, so that the program keeps a copy of its
# English texts that a missing or damaged file cannot take away. The bytes are kept exactly as
# the files hold them (windows-1252, CR LF) and are read by the same parser as the files.
# Called as: cmake -DFILES=a1.lng;b1.lng -DOUTPUT=... -P GenerateBuiltinTexts.cmake

set(source "// Generated from lng/*1.lng by text/GenerateBuiltinTexts.cmake; do not edit.\n")
string(APPEND source "#include \"text/BuiltinTexts.h\"\n\nnamespace {\n\n")
set(table "")
set(index 0)
foreach(file ${FILES})
    get_filename_component(name ${file} NAME)
    if(NOT name MATCHES "^([A-Za-z]+)1\\.lng$")
        message(FATAL_ERROR "${file}: not the English file of a base name")
    endif()
    set(base ${CMAKE_MATCH_1})
    file(READ ${file} hex HEX)
    string(LENGTH "${hex}" hex_length)
    if(hex_length EQUAL 0)
        message(FATAL_ERROR "${file}: the file is empty")
    endif()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    # Sixteen bytes a line (CMake's expressions have no counted repeat).
    string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line)
    string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
    string(APPEND source "const unsigned char File${index}[] = {\n    ${bytes}};\n\n")
    string(APPEND table "    {\"${base}\", File${index}, sizeof File${index}},\n")
    math(EXPR index "${index} + 1")
endforeach()
string(APPEND source "const BuiltinTextFile Files[] = {\n${table}};\n\n} // namespace\n\n")
string(APPEND source "std::span<const BuiltinTextFile> BuiltinTextFiles() {\n    return Files;\n}\n")

# Rewrite only on change, so a reconfigure does not rebuild everything that depends on it.
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL source)
    file(WRITE ${OUTPUT} "${source}")
endif()
