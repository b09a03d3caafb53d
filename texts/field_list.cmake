# cmake -DMESSAGES=<file.def> -DFIELDS=<file.inc> -P field_list.cmake
#
# Writes the fields of a message file without their texts, for the record headers to include. The
# list is written only when it differs, so a change to a text alone leaves it (and every source that
# includes a record header) as it was.

file(READ ${MESSAGES} messages)
string(REGEX REPLACE "//[^\n]*" "" messages "${messages}")
string(REGEX MATCHALL "FOLVANE_(MESSAGE|PLURAL)\\([ \t\r\n]*[A-Za-z0-9_]+" entries "${messages}")
get_filename_component(name ${MESSAGES} NAME)
set(fields "// Generated from texts/messages/${name}: its fields alone.\n")
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "[ \t\r\n]" "" entry "${entry}")
    string(APPEND fields "${entry})\n")
endforeach()
if(EXISTS ${FIELDS})
    file(READ ${FIELDS} written)
    if(written STREQUAL fields)
        return()
    endif()
endif()
file(WRITE ${FIELDS} "${fields}")
