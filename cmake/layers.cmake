# One library per layer folder, each with an include folder of its own.
#
# Every include names its folder from the top of the sources ("store/catalogue.h"). A layer's
# library does not export the source root: its PUBLIC include directory is a folder of its own in
# the build tree, holding one link named as the layer's folder, to that folder of the sources:
#   build/include/velmorance_store/store -> <sources>/store
# A library thus sees its own folder and those of the libraries it links, and an include against
# the layers' order fails to compile ("No such file or directory"). docs/architecture.md,
# "Boundaries", says why links rather than headers moved under a folder of their own.
set(VELMORANCE_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)
# The top of the sources: the project's own, or the page's build (web/) that adds the layer
# folders from the folder above it.
get_filename_component(VELMORANCE_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# velmorance_layer(NAME [SOURCES file...] [LINKS library...]), called from the layer folder's
# own CMakeLists.txt: the library NAME of that folder's sources, which links LINKS (the layers
# below it and outside libraries) PUBLIC. Without SOURCES the layer is headers only.
function(velmorance_layer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  file(RELATIVE_PATH folder ${VELMORANCE_SOURCE_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
  set(include_dir ${VELMORANCE_INCLUDE_ROOT}/${name})
  velmorance_include_link(${CMAKE_CURRENT_SOURCE_DIR} ${include_dir}/${folder})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${include_dir})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${include_dir})
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# The link LINK to the folder TARGET, made again only when it is missing or points elsewhere
# (a moved source tree), so that a new configure run leaves the build's header paths unchanged.
function(velmorance_include_link target link)
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} points_to)
    if(points_to STREQUAL target)
      return()
    endif()
    file(REMOVE ${link})
  endif()
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${target} ${link} SYMBOLIC)
endfunction()
