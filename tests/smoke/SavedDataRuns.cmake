# Runs the glowtile binary three times on one data folder, as a player would start it again and
# again: the first run stores the saved data, the second reads it and writes nothing, a third
# given a damaged entry keeps that text aside and starts from the defaults.
set(file "${DATA_DIR}/settings.sqlite3")
file(REMOVE_RECURSE "${DATA_DIR}")

function(run_game label)
  execute_process(COMMAND "${GLOWTILE}" --headless --data-dir "${DATA_DIR}" --frames 2
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${label}: exit ${code}\nstdout: ${out}\nstderr: ${err}")
  endif()
  set(game_err "${err}" PARENT_SCOPE)
endfunction()

function(check command)
  execute_process(COMMAND "${CHECKER}" "${file}" ${command} ${ARGN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "settings_check ${command}: exit ${code}: ${err}")
  endif()
  set(check_out "${out}" PARENT_SCOPE)
endfunction()

run_game("first run")
check(show)
if(NOT check_out MATCHES "^GlowTileCascade=[A-Za-z0-9+/]+=*\n$")
  message(FATAL_ERROR "first run: wanted exactly the GlowTileCascade entry in Base64, got:\n${check_out}")
endif()
set(first_entry "${check_out}")

check(watch)
run_game("second run")
check(writes)
if(NOT check_out STREQUAL "0\n")
  message(FATAL_ERROR "second run wrote to the settings file")
endif()
if(NOT game_err STREQUAL "")
  message(FATAL_ERROR "second run complained: ${game_err}")
endif()
check(show)
if(NOT check_out STREQUAL first_entry)
  message(FATAL_ERROR "second run changed the entries:\n${check_out}")
endif()

# A damaged entry shows that the start-up reads what is stored.
check(set GlowTileCascade "not Base64 at all")
run_game("run with a damaged entry")
string(REGEX MATCHALL "\n" lines "${game_err}")
list(LENGTH lines line_count)
if(NOT line_count EQUAL 1)
  message(FATAL_ERROR "damaged entry: wanted one line on stderr, got:\n${game_err}")
endif()
check(show)
if(NOT check_out STREQUAL "${first_entry}GlowTileCascade.unreadable=not Base64 at all\n")
  message(FATAL_ERROR "damaged entry: wanted the defaults stored and the damaged text kept, got:\n${check_out}")
endif()
file(REMOVE_RECURSE "${DATA_DIR}")
