# Runs the checksum program of each build (shared and static libswell, given
# as PROGRAMS, a ;-list), the first one twice: every run must print the same
# lines, and no two seeds may share a checksum at the same time. A cross
# build gives the emulator that runs its programs (EMULATOR, a ;-list).
#   cmake "-DPROGRAMS=a;b" ["-DEMULATOR=qemu-aarch64;-L;/usr/aarch64-linux-gnu"] -P check_checksums.cmake
set(first "")
set(reference "")
foreach(program ${PROGRAMS} ${PROGRAMS})
  execute_process(COMMAND ${EMULATOR} ${program} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${program} failed (${status}): ${err}")
  endif()
  if(reference STREQUAL "")
    set(reference "${out}")
    set(first ${program})
  elseif(NOT out STREQUAL reference)
    message(FATAL_ERROR "${program} printed\n${out}\nwhile ${first} printed\n${reference}")
  endif()
endforeach()

# The same time under different seeds: different water.
string(REGEX MATCHALL "time [0-9.]+: [0-9a-f]+" pairs "${reference}")
list(LENGTH pairs count)
if(count LESS 12)
  message(FATAL_ERROR "expected 12 seeked checksums, found ${count}:\n${reference}")
endif()
list(REMOVE_DUPLICATES pairs)
list(LENGTH pairs distinct)
if(NOT distinct EQUAL count)
  message(FATAL_ERROR "two seeds gave the same texels at the same time:\n${reference}")
endif()
message(STATUS "${count} checksums agree across builds and runs:\n${reference}")
