# The layering of the source folders, read from the layers table of
# docs/ARCHITECTURE.md (the one place it is written; scripts/check-layers
# reads the same table).
#
# A folder's row names every folder whose headers it uses, not only the one
# below. Its sources find headers only through an include root of their own:
# a folder of the build tree holding a link to their own folder and to each
# folder of the row, nothing more. A header of a folder above, or of a folder
# below that the row does not name (also one that a header of the row reads),
# is not there, so such an include does not compile.
#
#   qy_layer(<target> <folder>)       the target's sources belong to <folder>
#   qy_test_layer(<target> <folder>)  a test program of tests/<folder>/: what
#                                     <folder> may include, <folder> itself,
#                                     the test folders of those folders and
#                                     tests/BuildPaths.h
#   qy_include_links(<target> <paths>) an include root with exactly these
#                                     files or folders of the tree

set(QY_LAYER_FOLDERS "")
file(STRINGS "${PROJECT_SOURCE_DIR}/docs/ARCHITECTURE.md" _qy_lines)
set(_qy_in_table FALSE)
foreach(_qy_line IN LISTS _qy_lines)
  if(_qy_line MATCHES "^<!-- layers:")
    set(_qy_in_table TRUE)
    continue()
  endif()
  if(NOT _qy_in_table)
    continue()
  endif()
  if(NOT _qy_line MATCHES "^\\|")
    if(QY_LAYER_FOLDERS)
      break()
    endif()
    continue()
  endif()
  if(_qy_line MATCHES "^\\| `([a-z_/]+)/` \\|[^|]*\\|([^|]*)\\|")
    set(_qy_folder "${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "`[a-z_/]+/`" _qy_below "${CMAKE_MATCH_2}")
    string(REGEX REPLACE "`([a-z_/]+)/`" "\\1" _qy_below "${_qy_below}")
    list(APPEND QY_LAYER_FOLDERS ${_qy_folder})
    set(QY_LAYER_ROW_${_qy_folder} ${_qy_below})
  endif()
endforeach()
if(NOT QY_LAYER_FOLDERS)
  message(FATAL_ERROR "docs/ARCHITECTURE.md has no layers table")
endif()

# The folders <folder> may include: itself, then its row.
function(qy_layer_row folder out)
  if(NOT folder IN_LIST QY_LAYER_FOLDERS)
    message(FATAL_ERROR "The layers table of docs/ARCHITECTURE.md has no folder ${folder}/")
  endif()
  foreach(lower IN LISTS QY_LAYER_ROW_${folder})
    if(NOT lower IN_LIST QY_LAYER_FOLDERS)
      message(FATAL_ERROR "The row of ${folder}/ in docs/ARCHITECTURE.md names an unknown folder ${lower}/")
    endif()
  endforeach()
  set(${out} ${folder} ${QY_LAYER_ROW_${folder}} PARENT_SCOPE)
endfunction()

function(qy_include_links target links)
  set(root "${CMAKE_BINARY_DIR}/layers/${target}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}")
  foreach(link IN LISTS links)
    # A folder inside one already linked (settings_ui/layouts in settings_ui)
    # is there through it.
    set(inside FALSE)
    foreach(other IN LISTS links)
      string(FIND "${link}" "${other}/" at)
      if(at EQUAL 0)
        set(inside TRUE)
      endif()
    endforeach()
    if(inside)
      continue()
    endif()
    get_filename_component(parent "${root}/${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${link}" "${root}/${link}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE "${root}")
endfunction()

function(qy_layer target folder)
  qy_layer_row(${folder} row)
  qy_include_links(${target} "${row}")
endfunction()

# Folders a test folder includes beyond its folder's row (scripts/check-layers
# holds the same list): tests/host drives core's side of the dialog protocol
# and reads the embedded files; the add-in's and the menus' tests compare with
# the embedded files.
set(QY_TEST_LAYER_EXTRAS_host core resources)
set(QY_TEST_LAYER_EXTRAS_addin resources)
set(QY_TEST_LAYER_EXTRAS_menus resources)

function(qy_test_layer target folder)
  qy_layer_row(${folder} row)
  list(APPEND row ${QY_TEST_LAYER_EXTRAS_${folder}})
  list(REMOVE_DUPLICATES row)
  set(links ${row} tests/BuildPaths.h)
  foreach(f IN LISTS row)
    if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/tests/${f}")
      list(APPEND links tests/${f})
    endif()
  endforeach()
  qy_include_links(${target} "${links}")
endfunction()
