# One fuzz target for ten seconds on a fresh copy of its seeds; a failing input is kept
# beside the copy (cmake -D FUZZER=... -D SEEDS=... -D DICT=... -D SCRATCH=... -P smoke.cmake).
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/corpus)
file(COPY ${SEEDS}/ DESTINATION ${SCRATCH}/corpus)
set(options -max_total_time=10 -print_final_stats=1 -artifact_prefix=${SCRATCH}/)
if(EXISTS ${DICT})
  list(APPEND options -dict=${DICT})
endif()
execute_process(COMMAND ${FUZZER} ${options} ${SCRATCH}/corpus RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the input that failed is in ${SCRATCH}/")
endif()
