# The zip's import library in use: a program compiled by Clang for the MSVC
# ABI and linked by lld-link against the unpacked lib/swell.lib, with no C
# runtime, runs beside the unpacked swell.dll under Wine and calls every
# export. The linker that built the DLL (mingw-w64's ld) takes no part.
#   cmake -DWORK_DIR=... -DNAME=... -DSOURCE=import_library_consumer.c -DCLANG=clang
#         -DLLD_LINK=lld-link -DDLLTOOL=llvm-dlltool -DRUN_WINE=cmake/run-wine.sh
#         -P check_import_library.cmake
set(root ${WORK_DIR}/unpacked/${NAME})
include(${CMAKE_CURRENT_LIST_DIR}/package_checks.cmake)
require_files(${root} "the zip" lib/swell.lib lib/swell.def include/swell.h swell.dll)

set(work ${WORK_DIR}/import-library)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
# kernel32's three functions, as an import library made the same way; -k
# drops the @N of the stdcall names from the names imported.
file(WRITE ${work}/kernel32.def "LIBRARY kernel32.dll\nEXPORTS\nGetStdHandle@4\nWriteFile@20\nExitProcess@4\n")
run_checked(${DLLTOOL} -m i386 -k -d ${work}/kernel32.def -l ${work}/kernel32.lib)
run_checked(${CLANG} --target=i686-pc-windows-msvc -ffreestanding -Wall -Wextra -Werror -O1
  -I${root}/include -c ${SOURCE} -o ${work}/consumer.obj)
run_checked(${LLD_LINK} /entry:start /subsystem:console /nodefaultlib /out:${root}/swell-lib-consumer.exe
  ${work}/consumer.obj ${root}/lib/swell.lib ${work}/kernel32.lib)
run_checked(${RUN_WINE} ${root}/swell-lib-consumer.exe)
string(REPLACE "\r" "" run_output "${run_output}")
if(NOT run_output STREQUAL "swell.lib consumer: ok\n")
  message(FATAL_ERROR "the consumer printed:\n${run_output}")
endif()
file(REMOVE ${root}/swell-lib-consumer.exe)
message(STATUS "${run_output}")
