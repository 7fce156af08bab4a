# What the package checks share (included by check_zip.cmake and
# check_consumer.cmake).

# Fails unless every file of ARGN exists below `root`; `what` names the package.
function(require_files root what)
  foreach(expected ${ARGN})
    if(NOT EXISTS ${root}/${expected})
      message(FATAL_ERROR "${what} lacks ${expected}")
    endif()
  endforeach()
endfunction()

# Runs a command and fails with its output unless it exits 0; its standard
# output is left in run_output.
function(run_checked)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${status}):\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()
