# cmake -DGLOWTILE=glowtile -DDIR=folder -P ArtCacheRuns.cmake
# The art kept in the cache folder, as a player's starts meet it: the first start draws it and
# keeps it, the next reads it, a damaged file is drawn and kept anew, and a folder that cannot be
# written costs one line; every start draws the same picture as one with no cache at all.
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")
set(cache_home "${DIR}/cache-home")
set(kept "${cache_home}/glowtile")

# One start, its picture in DIR/NAME.png; ERR receives what it wrote on stderr. CACHE_HOME "none":
# the cache turned off.
function(start name cache_home)
  set(shot "${DIR}/${name}.png")
  if(cache_home STREQUAL "none")
    set(environment GLOWTILE_NO_ART_CACHE=1)
  else()
    set(environment --unset=GLOWTILE_NO_ART_CACHE "XDG_CACHE_HOME=${cache_home}")
  endif()
  file(REMOVE_RECURSE "${DIR}/data")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${environment}
                          "${GLOWTILE}" --headless --frames 3 --seed 1 --data-dir "${DIR}/data" --screenshot "${shot}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
  if(NOT code EQUAL 0 OR NOT EXISTS "${shot}")
    message(FATAL_ERROR "${name}: exit ${code}, no ${shot}:\n${err}")
  endif()
  if(NOT name STREQUAL "uncached")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${DIR}/uncached.png" "${shot}"
                    RESULT_VARIABLE different)
    if(different)
      message(FATAL_ERROR "${name}: the picture differs from the one drawn with no cache")
    endif()
  endif()
  set(ERR "${err}" PARENT_SCOPE)
endfunction()

function(expect_quiet name)
  if(NOT ERR STREQUAL "")
    message(FATAL_ERROR "${name}: wanted nothing on stderr, got\n${ERR}")
  endif()
endfunction()

start(uncached none)
expect_quiet(uncached)
if(EXISTS "${kept}")
  message(FATAL_ERROR "a start with the cache turned off made ${kept}")
endif()

start(cold "${cache_home}")
expect_quiet(cold)
file(GLOB files "${kept}/*")
list(LENGTH files count)
# The home screen's art, and the rest made after the first frame, each whole in a file of its own.
if(NOT count EQUAL 2)
  message(FATAL_ERROR "the first start kept ${count} files, not the home art and the rest: ${files}")
endif()
file(GLOB home "${kept}/art-home-*.cache")
file(SIZE "${home}" whole_size)
file(TIMESTAMP "${home}" cold_time "%s")

start(warm "${cache_home}")
expect_quiet(warm)

# Damaged: drawn again, and kept anew whole.
file(WRITE "${home}" "not the art\n")
start(damaged "${cache_home}")
expect_quiet(damaged)
file(SIZE "${home}" rewritten_size)
if(NOT rewritten_size EQUAL whole_size)
  message(FATAL_ERROR "the damaged file was not kept anew: ${rewritten_size} bytes, not ${whole_size}")
endif()

# A file where the folder goes: one line, the game plays on with the art drawn.
file(REMOVE_RECURSE "${kept}")
file(WRITE "${kept}" "a file in the way\n")
start(unwritable "${cache_home}")
string(REGEX MATCHALL "\n" newlines "${ERR}")
list(LENGTH newlines lines)
if(NOT lines EQUAL 1 OR NOT ERR MATCHES "^glowtile: cannot keep the art in ")
  message(FATAL_ERROR "unwritable: wanted one line saying the art cannot be kept, got\n${ERR}")
endif()
file(REMOVE_RECURSE "${DIR}")
