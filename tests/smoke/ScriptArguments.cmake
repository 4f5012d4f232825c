# Runs the developer scripts with a help flag and with mistakes: help prints a usage line on
# stdout with exit code 0; a mistake is one "<script>: ..." line on stderr and exit code 2,
# before anything is installed, built or formatted. They run on a PATH that holds only bash and
# the two commands a script needs to find its folder, as on a fresh machine where scripts/setup
# has not run yet: an answer that needs git, cmake or clang fails here.
set(bare "${WORK_DIR}/bare-path")
file(REMOVE_RECURSE "${bare}")
file(MAKE_DIRECTORY "${bare}")
foreach(tool IN ITEMS bash env dirname)
  find_program(found_${tool} ${tool} REQUIRED NO_CACHE)
  file(CREATE_LINK "${found_${tool}}" "${bare}/${tool}" SYMBOLIC)
endforeach()

function(expect_run script expected)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "PATH=${bare}" "${SOURCE_DIR}/scripts/${script}" ${ARGN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
  if(NOT code STREQUAL "${expected}")
    message(FATAL_ERROR "scripts/${script} ${ARGN}: exit ${code}, expected ${expected}\nstdout: ${out}\nstderr: ${err}")
  endif()
  if(expected EQUAL 0)
    if(NOT out MATCHES "^usage: scripts/${script}" OR NOT err STREQUAL "")
      message(FATAL_ERROR "scripts/${script} ${ARGN}: wanted a usage line, got\nstdout: ${out}\nstderr: ${err}")
    endif()
  else()
    string(REGEX MATCHALL "\n" newlines "${err}")
    list(LENGTH newlines lines)
    if(NOT lines EQUAL 1 OR NOT err MATCHES "^${script}: " OR NOT out STREQUAL "")
      message(FATAL_ERROR "scripts/${script} ${ARGN}: wanted one error line, got\nstdout: ${out}\nstderr: ${err}")
    endif()
  endif()
endfunction()

expect_run(test 0 --help)
expect_run(test 0 asan -h)
# The slip is in the last name: no earlier step may start before it is found.
expect_run(test 2 format asan nosuchstep)
expect_run(format 0 --help)
expect_run(format 2 --chek)
expect_run(format 2 --check extra)
expect_run(fuzz 0 --help)
expect_run(fuzz 2 ten)
expect_run(fuzz 2 0)
expect_run(fuzz 2 -5)
expect_run(setup 0 --help)
expect_run(setup 2 now)
expect_run(tidy 0 --help)
expect_run(tidy 0 src/board/ -h)
