# Refuses an include whose path holds a ".." component ("../shell/texts.h", "store/../x.h"):
# such a path is found beside the including file whatever include folders its library has, so
# it would cross the layers' order unseen. Run as a script:
#   cmake -DFILES=list.txt -DEXPECT=clean|refused -P parent_includes.cmake
# FILES holds one path a line. EXPECT=clean fails, naming each file and include, when any is
# found; EXPECT=refused (the boundary test's own probe) fails when none is.
file(STRINGS ${FILES} paths)
set(found "")
foreach(path IN LISTS paths)
  file(STRINGS ${path} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "[<\"]([^>\"]*)[>\"]" named "${line}")
    set(named "${CMAKE_MATCH_1}")
    string(REPLACE "\\" "/" named "${named}")
    if("/${named}/" MATCHES "/\\.\\./")
      string(APPEND found "\n  ${path}: ${line}")
    endif()
  endforeach()
endforeach()

if(EXPECT STREQUAL "clean")
  if(found)
    message(FATAL_ERROR "An include names a path with \"..\"; name the header from the top of the "
                        "sources (\"store/catalogue.h\"), through the layer's include folder:${found}")
  endif()
elseif(EXPECT STREQUAL "refused")
  if(NOT found)
    message(FATAL_ERROR "No include with \"..\" was found in the probe, which has one")
  endif()
  message(STATUS "Refused, as it should be:${found}")
else()
  message(FATAL_ERROR "EXPECT is clean or refused, not ${EXPECT}")
endif()
