# Runs the glowtile binary twice headless with one seed and data folder: frame N must come out
# the same picture both times (offscreen time moves a frame at a time, and the seed fixes chance).
file(REMOVE_RECURSE "${DATA_DIR}")
foreach(run IN ITEMS 1 2)
  set(shot "${DATA_DIR}/frame-${run}.png")
  execute_process(COMMAND "${GLOWTILE}" --headless --frames 20 --seed 7 --data-dir "${DATA_DIR}" --screenshot "${shot}"
                  RESULT_VARIABLE code ERROR_VARIABLE err TIMEOUT 100)
  if(NOT code EQUAL 0 OR NOT EXISTS "${shot}")
    message(FATAL_ERROR "run ${run}: exit ${code}, no ${shot}: ${err}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${DATA_DIR}/frame-1.png" "${DATA_DIR}/frame-2.png"
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "two runs with one seed drew different pictures of frame 20")
endif()
file(REMOVE_RECURSE "${DATA_DIR}")
