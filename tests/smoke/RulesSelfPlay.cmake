# Runs glowtile_rules_selfplay (SELFPLAY) for GAMES games from SEED and checks its lines:
#   EXPECTED  a file holding the total line it must print, the same with every standard library;
#   GLOWTILE  the real binary, whose `--simulate GAMES --seed SEED` must print the same game
#             lines and total (its throughput line, on stderr, apart): the turn loop and the
#             rules play the same games. It plays on a fresh data folder DATA_DIR.
execute_process(COMMAND "${SELFPLAY}" ${GAMES} ${SEED} RESULT_VARIABLE code OUTPUT_VARIABLE rules ERROR_VARIABLE err
                TIMEOUT 60)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "glowtile_rules_selfplay ${GAMES} ${SEED}: exit ${code}\nstdout: ${rules}\nstderr: ${err}")
endif()
string(REGEX MATCHALL "game [0-9]+: [^\n]*\n" game_lines "${rules}")
list(LENGTH game_lines count)
if(NOT count EQUAL GAMES)
  message(FATAL_ERROR "glowtile_rules_selfplay ${GAMES} ${SEED} printed ${count} game lines:\n${rules}")
endif()
if(EXPECTED)
  file(READ "${EXPECTED}" expected)
  string(STRIP "${expected}" expected)
  string(REGEX MATCH "total: [^\n]*" total "${rules}")
  if(NOT total STREQUAL expected)
    message(FATAL_ERROR "glowtile_rules_selfplay ${GAMES} ${SEED}: the total line\n  ${total}\nis not the one kept "
                        "in ${EXPECTED}:\n  ${expected}")
  endif()
endif()
if(GLOWTILE)
  # A fresh data folder (DATA_DIR): a new player, as self-play without --data-dir.
  file(REMOVE_RECURSE "${DATA_DIR}")
  execute_process(COMMAND "${GLOWTILE}" --simulate ${GAMES} --seed ${SEED} --data-dir "${DATA_DIR}" RESULT_VARIABLE code OUTPUT_VARIABLE scenes
                  ERROR_VARIABLE err TIMEOUT 200)
  if(NOT code STREQUAL "0")
    message(FATAL_ERROR "glowtile --simulate ${GAMES} --seed ${SEED}: exit ${code}\nstdout: ${scenes}\nstderr: ${err}")
  endif()
  if(NOT scenes STREQUAL rules)
    message(FATAL_ERROR "glowtile --simulate ${GAMES} --seed ${SEED} printed\n${scenes}\nbut the rules alone "
                        "(glowtile_rules_selfplay) printed\n${rules}")
  endif()
endif()
