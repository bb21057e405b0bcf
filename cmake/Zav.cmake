# Build rules shared by every folder.

# Where the zav program lands; its installation files (data/) are copied next to it,
# because the program finds them in its own directory.
set(ZAV_PROGRAM_DIR ${PROJECT_BINARY_DIR}/bin)

add_library(zav_options INTERFACE)
target_compile_options(zav_options INTERFACE -Wall -Wextra)
if(ZAV_WERROR)
  target_compile_options(zav_options INTERFACE -Werror)
endif()
if(ZAV_SANITIZE STREQUAL "address")
  target_compile_options(zav_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zav_options INTERFACE -fsanitize=address,undefined)
elseif(ZAV_SANITIZE STREQUAL "thread")
  target_compile_options(zav_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(zav_options INTERFACE -fsanitize=thread)
elseif(NOT ZAV_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ZAV_SANITIZE must be empty, 'address' or 'thread'")
endif()
target_include_directories(zav_options INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)

find_package(Threads REQUIRED)

# zav_library(<folder> SOURCES ... [DEPS ...]) declares the library zav_<folder>.
# Core folders must not name Qt among their DEPS; tests/core_has_no_qt checks the
# sources too.
function(zav_library folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(zav_${folder} STATIC ${ARG_SOURCES})
  target_link_libraries(zav_${folder} PUBLIC zav_options ${ARG_DEPS})
endfunction()

# The program's installation files, copied next to the program on every build.
function(zav_install_data)
  add_custom_target(zav_data ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZAV_PROGRAM_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/data ${ZAV_PROGRAM_DIR}
    COMMENT "Copying the installation files next to zav")
endfunction()
