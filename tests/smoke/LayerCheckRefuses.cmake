# The include check refuses what the layer table does not allow: a small tree of a few files
# under the real table is checked, once as it should be and once with each kind of slip.
# Run: cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -P tests/smoke/LayerCheckRefuses.cmake
function(check_tree name expected_code expected_text)
  set(tree "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${tree}")
  file(COPY "${SOURCE_DIR}/cmake/Layers.cmake" DESTINATION "${tree}/cmake")
  # Each further argument is "path|first line"; every file includes nothing else.
  foreach(entry IN LISTS ARGN)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 path)
    list(GET fields 1 line)
    file(WRITE "${tree}/src/${path}" "${line}\n")
  endforeach()
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${tree} -P "${SOURCE_DIR}/cmake/CheckLayers.cmake"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if((expected_code EQUAL 0 AND NOT code EQUAL 0) OR (NOT expected_code EQUAL 0 AND code EQUAL 0))
    message(FATAL_ERROR "${name}: exit ${code}, expected ${expected_code}\n${out}${err}")
  endif()
  # CMake wraps its messages: compare with the lines joined again.
  string(REGEX REPLACE "[ \n]+" " " said "${out}${err}")
  if(NOT said MATCHES "${expected_text}")
    message(FATAL_ERROR "${name}: wanted \"${expected_text}\" in\n${out}${err}")
  endif()
endfunction()

set(graphics "engine/render/Graphics.h|#pragma once")
check_tree(allowed 0 "all allowed"
  "engine/input/Input.h|#include \"engine/render/Graphics.h\"" ${graphics})
# The engine's core is under its servers: it may not reach one.
check_tree(upward 1 "layer engine_core may not include \"engine/render/Graphics.h\" \\(layer engine_render\\)"
  "engine/core/Clock.h|#include \"engine/render/Graphics.h\"" ${graphics})
# The model knows no engine, however deep the include sits.
check_tree(model 1 "layer board may not include"
  "board/Board.h|#include \"engine/render/Graphics.h\"" ${graphics})
# A file in a folder of no layer is refused, and so is an include of one.
check_tree(unknown 1 "belongs to no layer" "nowhere/Stray.h|#pragma once")
