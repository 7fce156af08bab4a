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

# The DLLs that `objdump -p` output names as imports, in lower case, each once,
# in the order first named.
function(dll_imports objdump_output out)
  string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${objdump_output}")
  set(names "")
  foreach(line ${lines})
    string(REGEX REPLACE "DLL Name: *" "" name "${line}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" name)
    list(APPEND names ${name})
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# The version resource's strings are UTF-16: each key followed by its value.
function(utf16_hex text out)
  string(HEX "${text}" narrow)
  string(REGEX REPLACE "(..)" "\\100" wide "${narrow}")
  set(${out} "${wide}" PARENT_SCOPE)
endfunction()

# Fails unless the version resource of `file` below `root` holds each
# KEY=value of ARGN (a value may be a key's first words).
function(check_version_resource root file)
  file(READ ${root}/${file} bytes HEX)
  foreach(pair ${ARGN})
    string(REPLACE "=" ";" parts "${pair}")
    list(GET parts 0 key)
    list(GET parts 1 value)
    utf16_hex("${key}" key_hex)
    utf16_hex("${value}" value_hex)
    # key, its terminating zero, padding to 32 bits, then the value
    if(NOT bytes MATCHES "${key_hex}0000(0000)?${value_hex}")
      message(FATAL_ERROR "the version resource of ${file} lacks ${key} = ${value}")
    endif()
    message(STATUS "${file} version resource: ${key} = ${value}...")
  endforeach()
endfunction()
