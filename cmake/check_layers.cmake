# Checks every include of src/, tools/, bench/, fuzz/ and resources/ against the layers of layers.cmake,
# and that the layers themselves point only down. Run as a test:
#   cmake -DSOURCE_DIR=<repository> -P cmake/check_layers.cmake
# Prints one line per upward include and fails when there is any.
cmake_policy(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<repository> -P check_layers.cmake")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

set(problems "")
# A module may include only modules declared before it, so the graph can have no cycle.
set(declared "")
foreach(module IN LISTS SLIDESHOW_LAYER_MODULES)
  foreach(below IN LISTS SLIDESHOW_LAYER_${module})
    if(NOT below IN_LIST declared)
      list(APPEND problems "layers.cmake: ${module} may include ${below}, which is not below it")
    endif()
  endforeach()
  list(APPEND declared ${module})
endforeach()

# The module a file of the repository belongs to, or "" for none (tests, generators' inputs).
function(module_of_file path out)
  set(module "")
  if(path MATCHES "^src/(backends|players)/([^/]+)/")
    set(module "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
  elseif(path MATCHES "^src/([^/]+)/")
    set(module "${CMAKE_MATCH_1}")
  elseif(path MATCHES "^tools/([^/]+)/")
    set(module "tools/${CMAKE_MATCH_1}")
  elseif(path MATCHES "^(bench|fuzz|resources)/")
    set(module "${CMAKE_MATCH_1}")
  endif()
  set(${out} "${module}" PARENT_SCOPE)
endfunction()

# The module a quoted include names, or "" when it names a file of the includer's own folder.
function(module_of_include name out)
  set(module "")
  if(name MATCHES "^(backends|players)/([^/]+)/")
    set(module "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
  elseif(name MATCHES "^([^/]+)/" AND EXISTS "${SOURCE_DIR}/src/${CMAKE_MATCH_1}")
    set(module "${CMAKE_MATCH_1}")
  endif()
  set(${out} "${module}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} LIST_DIRECTORIES false
     ${SOURCE_DIR}/src/* ${SOURCE_DIR}/tools/* ${SOURCE_DIR}/bench/* ${SOURCE_DIR}/fuzz/*
     ${SOURCE_DIR}/resources/*)
list(FILTER files INCLUDE REGEX "\\.(h|cpp|inc|in)$")
foreach(file IN LISTS files)
  module_of_file(${file} module)
  if(module STREQUAL "")
    continue()
  endif()
  if(NOT module IN_LIST SLIDESHOW_LAYER_MODULES)
    list(APPEND problems "${file}: its module ${module} is not in layers.cmake")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]")
  foreach(line IN LISTS lines)
    if(line MATCHES "include[ \t]+\"([^\"]+)\"")
      module_of_include(${CMAKE_MATCH_1} target)
      if(NOT target STREQUAL "" AND NOT target STREQUAL module
         AND NOT target IN_LIST SLIDESHOW_LAYER_${module})
        string(REPLACE ";" ", " allowed "${SLIDESHOW_LAYER_${module}}")
        list(APPEND problems
             "${file}: ${module} may not include \"${CMAKE_MATCH_1}\" (${module} may include: ${allowed})")
      endif()
    elseif(line MATCHES "include[ \t]*<((Q[A-Za-z]+|SDL[^>]*|windows|emscripten)[^>]*)>")
      # Toolkit headers stay in the backends and programs; the tools and the build-time
      # generators may call the system too.
      set(header ${CMAKE_MATCH_1})
      if(file MATCHES "^src/" AND NOT module MATCHES "^(backends|players)/")
        list(APPEND problems "${file}: ${module} may not include the toolkit header <${header}>")
      endif()
    endif()
  endforeach()
endforeach()

if(problems)
  list(LENGTH problems count)
  list(JOIN problems "\n" text)
  message(FATAL_ERROR "${text}\n${count} include(s) break the layers of cmake/layers.cmake")
endif()
message(STATUS "layers: every include points down")
