# The unpacked win32 zip: its files, a DLL without debug sections that carries
# the version resource and a debug link to swell.dll.debug, the viewer's
# version resource, and the host
# program passing its recording-device run against the packaged DLL.
#   cmake -DWORK_DIR=... -DNAME=... -DOBJDUMP=... -DVERSION=... -DCOPYRIGHT=...
#         -DHOST=swell-host.exe -DRUN_WINE=cmake/run-wine.sh -P check_zip.cmake
set(root ${WORK_DIR}/unpacked/${NAME})
include(${CMAKE_CURRENT_LIST_DIR}/package_checks.cmake)
require_files(${root} "the zip"
  swell.dll swell.dll.debug swell-viewer.exe include/swell.h examples/water.hlsl
  examples/water_ps30.asm examples/water_vs30.asm examples/water_mesh.fx examples/water_mesh_vs30.asm
  examples/water_mesh_ps30.asm examples/water_displaced_vs30.asm README.md LICENSE CHANGELOG.md images/water.png
  images/viewer.png)

run_checked(${OBJDUMP} -h ${root}/swell.dll)
if(run_output MATCHES "\\.debug_")
  message(FATAL_ERROR "the packaged swell.dll still has debug sections:\n${run_output}")
endif()
if(NOT run_output MATCHES "\\.gnu_debuglink" OR NOT run_output MATCHES "\\.rsrc")
  message(FATAL_ERROR "the packaged swell.dll lacks .gnu_debuglink or .rsrc:\n${run_output}")
endif()
run_checked(${OBJDUMP} -s -j .gnu_debuglink ${root}/swell.dll)
if(NOT run_output MATCHES "swell\\.dll\\.debug")
  message(FATAL_ERROR "the debug link does not name swell.dll.debug:\n${run_output}")
endif()
run_checked(${OBJDUMP} -h ${root}/swell.dll.debug)
if(NOT run_output MATCHES "\\.debug_info")
  message(FATAL_ERROR "swell.dll.debug holds no debug information:\n${run_output}")
endif()

# The version resource's strings are UTF-16: each key followed by its value.
function(utf16_hex text out)
  string(HEX "${text}" narrow)
  string(REGEX REPLACE "(..)" "\\100" wide "${narrow}")
  set(${out} "${wide}" PARENT_SCOPE)
endfunction()
function(check_version_resource file)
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
check_version_resource(swell.dll "FileVersion=${VERSION}" "ProductVersion=${VERSION}" "ProductName=swell"
  "FileDescription=Animated water height textures" "LegalCopyright=${COPYRIGHT}")
check_version_resource(swell-viewer.exe "FileVersion=${VERSION}" "ProductVersion=${VERSION}" "ProductName=swell"
  "FileDescription=swell water tuning viewer" "OriginalFilename=swell-viewer.exe" "LegalCopyright=${COPYRIGHT}")
run_checked(${OBJDUMP} -p ${root}/swell.dll)
string(REGEX MATCH "^[0-9]+" major "${VERSION}")
string(REGEX MATCH "MajorImageVersion[ \t]+([0-9]+)" _ "${run_output}")
if(NOT CMAKE_MATCH_1 STREQUAL major)
  message(FATAL_ERROR "the DLL's image version is ${CMAKE_MATCH_1}, not ${major}")
endif()

# The host beside the packaged DLL loads that one.
file(COPY ${HOST} DESTINATION ${root})
get_filename_component(host_name ${HOST} NAME)
execute_process(COMMAND ${RUN_WINE} ${root}/${host_name} --recording RESULT_VARIABLE status OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
file(REMOVE ${root}/${host_name})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "swell-host --recording against the packaged DLL failed (${status}):\n${out}\n${err}")
endif()
if(NOT out MATCHES "loaded [^\n]*unpacked[^\n]*swell\\.dll")
  message(FATAL_ERROR "the host did not load the packaged DLL:\n${out}")
endif()
message(STATUS "swell-host --recording passed against the packaged DLL")
