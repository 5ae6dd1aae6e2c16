# The layering of the source folders, read from the layers table of
# docs/ARCHITECTURE.md (the one place it is written; scripts/check-layers
# reads the same table).
#
# A folder's sources find headers only through an include root of their own:
# a folder of the build tree holding a link to each folder they may include
# (their own and those they build on, down to platform/). A header of a folder
# above is not there, so an include that goes up does not compile.
#
#   qy_layer(<target> <folder>)       the target's sources belong to <folder>
#   qy_test_layer(<target> <folder>)  a test program of tests/<folder>/: what
#                                     <folder> may include, the test folders of
#                                     those folders and tests/BuildPaths.h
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
  if(_qy_line MATCHES "^\\| `([a-z_]+)/` \\|[^|]*\\|([^|]*)\\|")
    set(_qy_folder "${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "`[a-z_]+/`" _qy_below "${CMAKE_MATCH_2}")
    string(REGEX REPLACE "[`/]" "" _qy_below "${_qy_below}")
    list(APPEND QY_LAYER_FOLDERS ${_qy_folder})
    set(QY_LAYER_BELOW_${_qy_folder} ${_qy_below})
  endif()
endforeach()
if(NOT QY_LAYER_FOLDERS)
  message(FATAL_ERROR "docs/ARCHITECTURE.md has no layers table")
endif()

# The folders <folder> may include, itself first.
function(qy_layer_reach folder out)
  if(NOT folder IN_LIST QY_LAYER_FOLDERS)
    message(FATAL_ERROR "The layers table of docs/ARCHITECTURE.md has no folder ${folder}/")
  endif()
  set(reach ${folder})
  set(todo ${QY_LAYER_BELOW_${folder}})
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST reach)
      list(APPEND reach ${next})
      list(APPEND todo ${QY_LAYER_BELOW_${next}})
    endif()
  endwhile()
  set(${out} ${reach} PARENT_SCOPE)
endfunction()

function(qy_include_links target links)
  set(root "${CMAKE_BINARY_DIR}/layers/${target}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}")
  foreach(link IN LISTS links)
    get_filename_component(parent "${root}/${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${link}" "${root}/${link}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE "${root}")
endfunction()

function(qy_layer target folder)
  qy_layer_reach(${folder} reach)
  qy_include_links(${target} "${reach}")
endfunction()

# tests/host also drives core's side of the dialog protocol.
set(QY_TEST_LAYER_EXTRAS_host core)

function(qy_test_layer target folder)
  qy_layer_reach(${folder} reach)
  foreach(extra IN LISTS QY_TEST_LAYER_EXTRAS_${folder})
    qy_layer_reach(${extra} more)
    list(APPEND reach ${more})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set(links ${reach} tests/BuildPaths.h)
  foreach(f IN LISTS reach)
    if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/tests/${f}")
      list(APPEND links tests/${f})
    endif()
  endforeach()
  qy_include_links(${target} "${links}")
endfunction()
