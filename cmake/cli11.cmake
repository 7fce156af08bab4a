# CLI11, Debian's header-only libcli11-dev, on which the tools' options parser
# (tools/common/command_line.cpp) is built: the interface target swell_cli11.
# Its headers are reached through a folder of their own, so that a cross build
# (Windows, WebAssembly) sees them and nothing else of the build machine's
# headers.
find_path(SWELL_CLI11_INCLUDE CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT SWELL_CLI11_INCLUDE)
  message(FATAL_ERROR "CLI11 not found: install libcli11-dev (scripts/setup.sh)")
endif()
set(swell_cli11_dir ${CMAKE_BINARY_DIR}/cli11)
file(MAKE_DIRECTORY ${swell_cli11_dir})
file(CREATE_LINK ${SWELL_CLI11_INCLUDE}/CLI ${swell_cli11_dir}/CLI SYMBOLIC)
add_library(swell_cli11 INTERFACE)
target_include_directories(swell_cli11 SYSTEM INTERFACE ${swell_cli11_dir})
