# Fails when a source under src/ includes a header of a folder it must not
# reach. Includes run one way: each folder may include itself and the folders
# listed beside it, nothing else. A subsystem's views/ may also include Qt and
# the Qt side of the platform; a platform backend includes the interfaces it
# implements and what lies below them. No source outside a backend or a views/
# folder includes Qt, xcb, Xlib or libxkbcommon headers.
#
# Run: cmake -DSOURCE_DIR=<checkout> -P cmake/CheckFolderDirections.cmake

cmake_minimum_required(VERSION 3.25)

# folder            | folders it may include
set(TILORA_FOLDER_DIRECTIONS
  "arch             | "
  "platform         | arch"
  "platform/sim     | arch platform"
  "platform/xdg     | arch platform"
  "platform/xkb     | arch platform"
  "platform/posix   | arch platform"
  "platform/qt      | arch platform"
  "platform/x11     | arch platform platform/xdg platform/xkb"
  "store            | arch platform"
  "layout           | arch platform store"
  "keyboard         | arch platform store layout"
  "workinggroup     | arch platform store layout keyboard"
  "preferences      | arch platform store layout keyboard workinggroup"
  "app              | arch platform store layout keyboard workinggroup preferences"
  "cli              | arch platform store layout keyboard workinggroup preferences app
                      platform/posix"
  "main.cpp         | arch platform store layout keyboard workinggroup preferences app cli
                      platform/sim platform/xdg platform/xkb platform/posix platform/qt
                      platform/x11")

set(TILORA_NATIVE_HEADERS "(Q[A-Za-z]*|xcb/|X11/|xkbcommon/)")

foreach(row ${TILORA_FOLDER_DIRECTIONS})
  string(REGEX MATCH "^([^ |]+) *\\|(.*)$" _ "${row}")
  set(folder "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "[ \n]+" ";" allowed "${CMAKE_MATCH_2}")
  list(REMOVE_ITEM allowed "")
  set(allowed_${folder} ${folder} ${allowed})
endforeach()

# The folder a source belongs to in the table: a backend, main.cpp, or the
# top folder under src/ (subfolders of a subsystem, views/ included, belong to it).
function(tilora_folder_of path out)
  if(path MATCHES "^platform/([^/]+)/")
    set(${out} "platform/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(path MATCHES "^([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "${path}" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
set(offences "")
foreach(file ${sources})
  file(RELATIVE_PATH rel "${SOURCE_DIR}/src" "${file}")
  tilora_folder_of("${rel}" folder)
  if(NOT DEFINED allowed_${folder})
    list(APPEND offences "${rel}: the folder ${folder} has no row in the table")
    continue()
  endif()
  set(allowed ${allowed_${folder}})
  set(is_views FALSE)
  if(rel MATCHES "(^|/)views/")
    set(is_views TRUE)
    list(APPEND allowed platform/qt)
  endif()
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${includes})
    string(REGEX MATCH "[<\"]([^>\"]+)[>\"]" _ "${line}")
    set(header "${CMAKE_MATCH_1}")
    if(header MATCHES "^${TILORA_NATIVE_HEADERS}")
      if(NOT is_views AND NOT folder MATCHES "^platform/" AND NOT folder STREQUAL "main.cpp")
        list(APPEND offences "${rel}: includes <${header}> outside a backend or views")
      endif()
      continue()
    endif()
    if(NOT line MATCHES "\"" OR NOT EXISTS "${SOURCE_DIR}/src/${header}")
      continue()
    endif()
    tilora_folder_of("${header}" target)
    if(NOT target IN_LIST allowed)
      list(APPEND offences "${rel}: ${folder} must not include ${header}")
    endif()
  endforeach()
endforeach()

if(offences)
  list(JOIN offences "\n  " text)
  message(FATAL_ERROR "Includes against the folder directions:\n  ${text}")
endif()
