# Runs one Windows program of the tools under Wine and checks it.
#
#   RUN_WINE      the Wine wrapper; PREFIX the Wine prefix of these tests
#   PROGRAM       the program; DISPLAY_NEEDED ON runs it on a virtual X server
#   TYPE_KEYS     xdotool key names typed into its window (type_keys.sh), on a
#                 virtual X server; the last one should make it quit
#   PNG_STATS     swell-png-stats, for the screenshot checks
#   WORK_DIR      emptied, then the working directory (screenshots land here)
#   ARGS          the program's arguments
#   EXIT          the exit code it must give
#   EXPECT        with EXIT 0: lines its standard output must hold, in this order;
#                 otherwise texts its error output must contain
#   EXPECT_FILE   a file with all lines of its standard output but the last,
#                 which must be the update cost
#   FLAT_CHECK    screenshots whose water must not be flat
#   CHANGE_CHECK  two screenshots whose water must differ
#   FLAT_EXPECTED screenshots whose water must be flat (the check must fail)
#   FULL_DISK     a folder of WORK_DIR that becomes a 16 KiB tmpfs for the run
#                 (the test is skipped, exit code 77, where none can be
#                 mounted); afterwards it must be empty: no temporary, no
#                 truncated file
#   PRE_FILES     files made in WORK_DIR (holding "earlier") before the run;
#                 they must hold the same afterwards
#   PREVIEW       swell-preview-shade, run first with PREVIEW_ARGS (no display)
#   HOST          swell-host, run next with HOST_ARGS (no display)
#   SAME_FILES    pairs of files that must hold the same bytes
#   AGREE         two pictures whose colour channels may differ by a mean of
#                 at most MAX_DIFFERENCE (of 255), over AGREE_REGION (fractions
#                 X,Y,W,H of their sides; the whole pictures when not given)
#   TUNING_FROM   a set-up file of WORK_DIR (the preview's setup.txt): the mesh
#                 material of EXAMPLES_DIR is copied to WORK_DIR/examples with
#                 this file as its water_tuning.fxh
#   EXAMPLE_HOST  swell-example-host, run after the preview and the host on a
#                 virtual X server with EXAMPLE_HOST_ARGS; it must succeed
#
# The checks look at the water alone: below the horizon, left of the texture
# tiles, clear of the text (which changes with the update cost).
#
# The virtual X servers count from display 140, away from the 99 where other
# tests' xvfb-run -a starts looking, so that two starting together rarely
# meet (and xvfb-run -a tries the next display when they do).
#
# Every Wine process of a prefix shares one desktop, and that desktop lives on
# the X display of the process that started it. So each program here runs in
# a Wine session of its own: the server starts with no persistence and is
# waited for afterwards, and the next program finds no desktop left behind on
# a display that is gone.
cmake_minimum_required(VERSION 3.25)

set(water_region 0,0.45,0.6,0.5)
set(min_detail 3)
set(min_change 3)

set(ENV{WINEPREFIX} ${PREFIX})
set(ENV{WINEDEBUG} -all)

function(wine_session out_rc out_text out_errors)
  # The server goes into the background: it must not hold our output pipes.
  execute_process(COMMAND sh -c "wineserver -p0 </dev/null >/dev/null 2>&1")
  execute_process(COMMAND ${ARGN}
    WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE errors TIMEOUT 240)
  execute_process(COMMAND wineserver -w TIMEOUT 60)
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\r" "" errors "${errors}")
  set(${out_rc} "${rc}" PARENT_SCOPE)
  set(${out_text} "${text}" PARENT_SCOPE)
  set(${out_errors} "${errors}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

foreach(name IN LISTS PRE_FILES)
  file(WRITE ${WORK_DIR}/${name} "earlier")
endforeach()

if(FULL_DISK)
  set(full ${WORK_DIR}/${FULL_DISK})
  file(MAKE_DIRECTORY ${full})
  execute_process(COMMAND mount -t tmpfs -o size=16k tmpfs ${full} RESULT_VARIABLE mounted ERROR_VARIABLE why)
  if(NOT mounted EQUAL 0)
    message("cannot mount a small tmpfs here (${why}); the full-disk case is not run")
    cmake_language(EXIT 77)
  endif()
endif()

# A program run before the one under test (no display), when one is given;
# it must succeed. ARGN: its arguments.
function(run_before label program)
  if(NOT program)
    return()
  endif()
  wine_session(rc out err ${RUN_WINE} ${program} ${ARGN})
  message("--- ${label}\n${out}${err}---")
  if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "${label} exited with '${rc}'")
  endif()
endfunction()

run_before(swell-preview-shade "${PREVIEW}" ${PREVIEW_ARGS})
run_before(swell-host "${HOST}" ${HOST_ARGS})

if(TUNING_FROM)
  file(GLOB material ${EXAMPLES_DIR}/*.fx ${EXAMPLES_DIR}/*.fxh ${EXAMPLES_DIR}/*.asm)
  file(COPY ${material} DESTINATION ${WORK_DIR}/examples)
  file(COPY_FILE ${WORK_DIR}/${TUNING_FROM} ${WORK_DIR}/examples/water_tuning.fxh)
endif()
if(EXAMPLE_HOST)
  wine_session(rc out err xvfb-run -n 140 -a -s "-screen 0 1024x768x24" ${RUN_WINE} ${EXAMPLE_HOST} ${EXAMPLE_HOST_ARGS})
  string(REGEX REPLACE "X connection to [^\n]* broken [^\n]*\n" "" err "${err}")
  message("--- swell-example-host\n${out}${err}---")
  if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "swell-example-host exited with '${rc}'")
  endif()
endif()

if(TYPE_KEYS)
  wine_session(rc out err xvfb-run -n 140 -a -s "-screen 0 1024x768x24"
    sh ${CMAKE_CURRENT_LIST_DIR}/type_keys.sh ${RUN_WINE} ${PROGRAM} ${TYPE_KEYS})
elseif(DISPLAY_NEEDED)
  wine_session(rc out err xvfb-run -n 140 -a -s "-screen 0 1024x768x24" ${RUN_WINE} ${PROGRAM} ${ARGS})
else()
  wine_session(rc out err ${RUN_WINE} ${PROGRAM} ${ARGS})
endif()
if(FULL_DISK)
  file(GLOB left RELATIVE ${full} ${full}/* ${full}/.*)
  execute_process(COMMAND umount ${full})
  if(left)
    message(FATAL_ERROR "the full disk holds ${left} after the run: a truncated file or a temporary")
  endif()
endif()
string(REGEX REPLACE "X connection to [^\n]* broken [^\n]*\n" "" err "${err}")
message("--- standard output\n${out}--- error output\n${err}---")

if(NOT "${rc}" STREQUAL "${EXIT}")
  message(FATAL_ERROR "the program exited with '${rc}', not ${EXIT}")
endif()

if(EXIT EQUAL 0)
  string(REGEX REPLACE "\n$" "" trimmed "${out}")
  if(EXPECT_FILE)
    file(READ ${EXPECT_FILE} expected)
    string(FIND "${trimmed}" "\n" cut REVERSE)
    if(cut EQUAL -1)
      set(body "")
      set(last "${trimmed}")
    else()
      string(SUBSTRING "${trimmed}" 0 ${cut} body)
      math(EXPR cut "${cut} + 1")
      string(SUBSTRING "${trimmed}" ${cut} -1 last)
    endif()
    if(NOT last MATCHES "^update: ")
      message(FATAL_ERROR "the last line is not the update cost: '${last}'")
    endif()
    if(NOT "${body}\n" STREQUAL "${expected}")
      message(FATAL_ERROR "the output differs from ${EXPECT_FILE}:\n${body}\n--- expected\n${expected}")
    endif()
  else()
    string(REPLACE "\n" ";" lines "${trimmed}")
    set(at 0)
    list(LENGTH lines count)
    foreach(wanted IN LISTS EXPECT)
      set(found -1)
      while(at LESS count)
        list(GET lines ${at} line)
        math(EXPR at "${at} + 1")
        if(line STREQUAL wanted)
          set(found ${at})
          break()
        endif()
      endwhile()
      if(found EQUAL -1)
        message(FATAL_ERROR "no line '${wanted}' (in this order) in the output")
      endif()
    endforeach()
  endif()
else()
  foreach(wanted IN LISTS EXPECT)
    string(FIND "${err}" "${wanted}" where)
    if(where EQUAL -1)
      message(FATAL_ERROR "the error output does not contain '${wanted}'")
    endif()
  endforeach()
endif()

function(png_stats expected_rc)
  wine_session(stats_rc stats_out stats_err ${RUN_WINE} ${PNG_STATS} ${ARGN})
  message("${stats_out}${stats_err}")
  if(NOT stats_rc STREQUAL expected_rc)
    message(FATAL_ERROR "swell-png-stats ${ARGN} gave ${stats_rc}, not ${expected_rc}")
  endif()
endfunction()

foreach(picture IN LISTS FLAT_CHECK)
  png_stats(0 --region ${water_region} --min-detail ${min_detail} ${picture})
endforeach()
foreach(picture IN LISTS FLAT_EXPECTED)
  png_stats(1 --region ${water_region} --min-detail ${min_detail} ${picture})
endforeach()
if(CHANGE_CHECK)
  png_stats(0 --region ${water_region} --min-detail ${min_detail} --min-change ${min_change} ${CHANGE_CHECK})
endif()
foreach(name IN LISTS PRE_FILES)
  file(READ ${WORK_DIR}/${name} kept)
  if(NOT kept STREQUAL "earlier")
    message(FATAL_ERROR "${name}, there before the run, was overwritten")
  endif()
endforeach()
file(GLOB temporaries ${WORK_DIR}/.*.tmp)
if(temporaries)
  message(FATAL_ERROR "temporaries left: ${temporaries}")
endif()
while(SAME_FILES)
  list(POP_FRONT SAME_FILES first second)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${first} ${WORK_DIR}/${second} RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "${first} and ${second} differ")
  endif()
  message("${first} and ${second} are the same")
endwhile()
if(AGREE)
  if(NOT AGREE_REGION)
    set(AGREE_REGION 0,0,1,1)
  endif()
  png_stats(0 --region ${AGREE_REGION} --max-difference ${MAX_DIFFERENCE} ${AGREE})
endif()
