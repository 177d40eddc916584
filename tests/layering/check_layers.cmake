# Keeps the folders in layers: a file may include headers of its own folder and of the folders
# below it, never of a folder above it; and no two parts (a header with its source file) include
# each other, directly or through others.
#   cmake -DROOT=<source folder> -P check_layers.cmake
# Fails, naming every such include and every part of such a cycle, when one is found.

cmake_minimum_required(VERSION 3.25)

# The folders, bottom up. A folder inside another (language/ui) is a layer of its own; files of
# folders not named here are not looked at. The compiler host is a Windows program of its own,
# so it includes nothing of the rest.
set(layers
  tools/iscmplr-host
  platform
  language
  model
  catalogue
  checks
  references
  outline
  assist
  preferences
  compile
  lsp
  widgets
  language/ui
  editors
  preferences/ui
  compile/ui
  settings
  update
  mainwindow
  app
  tests
  bench
  fuzz
)

if(NOT DEFINED ROOT OR NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "check_layers: ROOT must name the source folder")
endif()

# The layer a path inside ROOT belongs to (the deepest listed folder holding it), as its index in
# the list; -1 for none.
function(layer_of path result)
  set(best -1)
  set(bestLength 0)
  set(index 0)
  foreach(layer IN LISTS layers)
    string(LENGTH "${layer}/" length)
    string(SUBSTRING "${path}" 0 ${length} start)
    if(start STREQUAL "${layer}/" AND length GREATER bestLength)
      set(best ${index})
      set(bestLength ${length})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${result} ${best} PARENT_SCOPE)
endfunction()

set(violations "")
set(files "")
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE found RELATIVE "${ROOT}" "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
  list(APPEND files ${found})
endforeach()
list(REMOVE_DUPLICATES files)

set(parts "")
foreach(file IN LISTS files)
  layer_of("${file}" fileLayer)
  string(REGEX REPLACE "\\.[^./]*$" "" part "${file}")
  list(APPEND parts "${part}")
  get_filename_component(folder "${file}" DIRECTORY)
  file(STRINGS "${ROOT}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
    # As the compiler looks: beside the including file first, then from the source folder.
    if(EXISTS "${ROOT}/${folder}/${included}")
      cmake_path(SET target NORMALIZE "${folder}/${included}")
    else()
      cmake_path(SET target NORMALIZE "${included}")
    endif()
    string(REGEX REPLACE "\\.[^./]*$" "" targetPart "${target}")
    if(NOT targetPart STREQUAL part)
      list(APPEND uses_${part} "${targetPart}")
    endif()
    layer_of("${target}" targetLayer)
    if(targetLayer GREATER fileLayer)
      list(GET layers ${fileLayer} low)
      list(GET layers ${targetLayer} high)
      string(APPEND violations "\n  ${file} includes \"${included}\" (${low}/ is below ${high}/)")
    endif()
  endforeach()
endforeach()

list(REMOVE_DUPLICATES parts)
foreach(part IN LISTS parts)
  set(known_${part} TRUE)
  foreach(used IN LISTS uses_${part})
    list(APPEND usedBy_${used} "${part}")
  endforeach()
endforeach()

# Include cycles: parts that use nothing still left are taken away until none is, and so are parts
# nothing still left uses; what stays lies on a cycle or between two.
set(left ${parts})
set(changed TRUE)
while(changed)
  set(changed FALSE)
  set(next "")
  foreach(part IN LISTS left)
    set(keep FALSE)
    foreach(used IN LISTS uses_${part})
      if(DEFINED known_${used} AND NOT DEFINED gone_${used})
        set(keep TRUE)
        break()
      endif()
    endforeach()
    if(keep)
      set(keep FALSE)
      foreach(user IN LISTS usedBy_${part})
        if(NOT DEFINED gone_${user})
          set(keep TRUE)
          break()
        endif()
      endforeach()
    endif()
    if(keep)
      list(APPEND next "${part}")
    else()
      set(gone_${part} TRUE)
      set(changed TRUE)
    endif()
  endforeach()
  set(left ${next})
endwhile()

# Of those, the ones that reach themselves.
set(cycles "")
foreach(part IN LISTS left)
  set(queue ${uses_${part}})
  while(queue)
    list(POP_FRONT queue next)
    if(next STREQUAL part)
      string(APPEND cycles "\n  ${part}")
      break()
    endif()
    if(DEFINED known_${next} AND NOT DEFINED gone_${next} AND NOT DEFINED seen_${part}_${next})
      set(seen_${part}_${next} TRUE)
      list(APPEND queue ${uses_${next}})
    endif()
  endwhile()
endforeach()

if(violations OR cycles)
  set(report "")
  if(violations)
    string(APPEND report "A lower folder includes a header of a higher one:${violations}\n"
                         "Move what both need down (widgets/ for the windows, platform/ without widgets).\n")
  endif()
  if(cycles)
    string(APPEND report "These parts include each other (a header with its source file is one part):${cycles}\n"
                         "Move what the lower one needs into it or into a part of its own.\n")
  endif()
  message(FATAL_ERROR "${report}")
endif()
list(LENGTH files count)
message(STATUS "Layers kept in ${count} files")
