# Installs a build tree into WORK_DIR/stage/NAME (stripped) and packs that
# folder reproducibly into WORK_DIR/NAME.zip or NAME.tar.gz (FORMAT zip or tgz)
# with scripts/pack.py; then unpacks the archive into WORK_DIR/unpacked, so
# that what is checked afterwards is what the archive holds.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DNAME=... -DFORMAT=zip|tgz
#         -DPYTHON=python3 -DPACK=scripts/pack.py -P make_package.cmake
foreach(var BUILD_DIR WORK_DIR NAME FORMAT PYTHON PACK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_package.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR}/stage ${WORK_DIR}/unpacked)
set(stage ${WORK_DIR}/stage/${NAME})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage} --strip
  OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD_DIR} failed: ${status}")
endif()

if(FORMAT STREQUAL "zip")
  set(archive ${WORK_DIR}/${NAME}.zip)
else()
  set(archive ${WORK_DIR}/${NAME}.tar.gz)
endif()
execute_process(COMMAND ${PYTHON} ${PACK} ${FORMAT} ${stage} ${archive} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pack.py failed: ${status}")
endif()

file(MAKE_DIRECTORY ${WORK_DIR}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${archive} WORKING_DIRECTORY ${WORK_DIR}/unpacked
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT IS_DIRECTORY ${WORK_DIR}/unpacked/${NAME})
  message(FATAL_ERROR "unpacking ${archive} failed: ${status}")
endif()
file(SHA256 ${archive} digest)
message(STATUS "${archive}: sha256 ${digest}")
