cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
# The unpacked win32 zip: its files, a DLL without debug sections that carries
# the version resource and a debug link to swell.dll.debug, the viewer's
# version resource, and the host
# program passing its recording-device run against the packaged DLL.
#   cmake -DWORK_DIR=... -DNAME=... -DOBJDUMP=... -DVERSION=... -DCOPYRIGHT=...
#         -DHOST=swell-host.exe -DRUN_WINE=cmake/run-wine.sh -P check_zip.cmake
set(root ${WORK_DIR}/unpacked/${NAME})
include(${CMAKE_CURRENT_LIST_DIR}/package_checks.cmake)
require_files(${root} "the zip"
  swell.dll swell.dll.debug lib/swell.lib lib/swell.def swell-viewer.exe include/swell.h examples/water.hlsl
  examples/water_ps30.asm examples/water_vs30.asm examples/water_mesh.fx examples/water_tuning.fxh examples/d3d_assemble.h examples/host/water_host.c examples/water_mesh_vs30.asm
  examples/water_mesh_ps30.asm examples/water_displaced_vs30.asm README.md LICENSE CHANGELOG.md images/water.png images/viewer.png)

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

check_version_resource(${root} swell.dll "FileVersion=${VERSION}" "ProductVersion=${VERSION}" "ProductName=swell"
  "FileDescription=Animated water height textures" "LegalCopyright=${COPYRIGHT}")
check_version_resource(${root} swell-viewer.exe "FileVersion=${VERSION}" "ProductVersion=${VERSION}" "ProductName=swell"
  "FileDescription=swell water tuning viewer" "OriginalFilename=swell-viewer.exe" "LegalCopyright=${COPYRIGHT}")
run_checked(${OBJDUMP} -p ${root}/swell.dll)
string(REGEX MATCH "^[0-9]+" major "${VERSION}")
string(REGEX MATCH "MajorImageVersion[ \t]+([0-9]+)" _ "${run_output}")
if(NOT CMAKE_MATCH_1 STREQUAL major)
  message(FATAL_ERROR "the DLL's image version is ${CMAKE_MATCH_1}, not ${major}")
endif()

# What the zip's README says of the DLL is what the DLL has: the system DLLs
# it names in the files table are the imports, and every entry point it
# declares or names is an export, and every export is named.
set(tables "${run_output}")
file(READ ${root}/README.md readme)
string(REGEX MATCH "\n\\| `swell\\.dll` \\|[^\n]*" dll_row "${readme}")
string(REGEX MATCHALL "`[A-Za-z0-9_]+\\.dll`" stated "${dll_row}")
list(REMOVE_ITEM stated "`swell.dll`")
dll_imports("${tables}" imported_lower)
set(stated_lower "")
foreach(name ${stated})
  string(REPLACE "`" "" name "${name}")
  string(TOLOWER "${name}" name)
  list(APPEND stated_lower ${name})
endforeach()
if(NOT imported_lower OR NOT stated_lower)
  message(FATAL_ERROR "no imports read from objdump (${imported_lower}) or none named by the README (${stated_lower})")
endif()
list(SORT stated_lower)
list(SORT imported_lower)
if(NOT stated_lower STREQUAL imported_lower)
  message(FATAL_ERROR "the README says swell.dll needs ${stated_lower}; it imports ${imported_lower}")
endif()
string(REGEX REPLACE ".*\\[Ordinal/Name Pointer\\] Table\n" "" names "${tables}")
string(REGEX REPLACE "\n[ \t]*\n.*" "" names "${names}")
string(REGEX MATCHALL "[A-Za-z0-9_]+\n" exports "${names}\n")
list(TRANSFORM exports STRIP)
if(NOT exports)
  message(FATAL_ERROR "no exports read from objdump -p")
endif()
foreach(name ${exports})
  if(NOT readme MATCHES "`${name}[`(]" AND NOT readme MATCHES "void ${name}\\(")
    message(FATAL_ERROR "the README never names the export ${name}")
  endif()
endforeach()
string(REGEX MATCHALL "\nvoid [A-Za-z0-9_]+\\(" declared "${readme}")
foreach(line ${declared})
  string(REGEX REPLACE "\nvoid ([A-Za-z0-9_]+)\\(" "\\1" name "${line}")
  if(NOT name IN_LIST exports)
    message(FATAL_ERROR "the README declares ${name}, which swell.dll does not export")
  endif()
endforeach()
message(STATUS "the README names the imports ${imported_lower} and the exports ${exports}")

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
