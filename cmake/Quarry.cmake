# Shared build settings for the project's own code.

add_library(quarry_warnings INTERFACE)
# GCC 12 reports -Wrestrict and -Wstringop-overflow inside the standard library's own
# string and vector code at -O3 (known false positives); they stay off so -Werror holds.
# -Wsubobject-linkage is meant for headers; a unity build includes each .cpp into a batch
# file, where it would fire on every class that holds a type of the file's own unnamed namespace.
# (The three are GCC's own; clang, which builds the fuzz targets, does not know them.)
target_compile_options(quarry_warnings INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers
  "$<$<CXX_COMPILER_ID:GNU>:-Wno-restrict;-Wno-stringop-overflow;-Wno-subobject-linkage>")

# The .cpp files of the current folder's top level and of each folder named in `folders`
# (paths below the current folder; each one's top level only, so a folder nested deeper
# declares itself). A folder that holds no .cpp is an error: the list says what is there.
function(quarry_sources out)
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder ${ARGN})
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: no folder '${folder}'")
    endif()
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    if(NOT found)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${folder}: declared but holds no .cpp")
    endif()
  endforeach()
  foreach(folder ${ARGN})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# quarry_library(<name> [FOLDERS <subfolders>...] [DEPS <targets>...])
# A library made of every .cpp in the current folder and in each of FOLDERS (none at all:
# an interface target). A .cpp in a folder that is not declared is compiled by nothing,
# which quarry_check_every_source_built() reports at configure time.
function(quarry_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  quarry_sources(sources ${ARG_FOLDERS})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE quarry_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# quarry_test_suite(<name> [FOLDERS <subfolders>...] DEPS <targets>...)
# One GoogleTest executable from every .cpp in the current folder and in each of FOLDERS.
function(quarry_test_suite name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  quarry_sources(sources ${ARG_FOLDERS})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} quarry_test_support GTest::gtest_main GTest::gmock quarry_warnings)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;QUARRY_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# Collects the sources of every target defined in `dir` and below, as absolute paths, and
# the folders that were added to the build.
function(quarry_collect_built dir out_sources out_dirs)
  set(sources "")
  set(dirs "${dir}")
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_target_property(target_sources ${target} SOURCES)
    get_target_property(target_dir ${target} SOURCE_DIR)
    foreach(source ${target_sources})
      if(source MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${target_dir}" NORMALIZE)
      list(APPEND sources "${source}")
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    quarry_collect_built("${subdir}" sub_sources sub_dirs)
    list(APPEND sources ${sub_sources})
    list(APPEND dirs ${sub_dirs})
  endforeach()
  set(${out_sources} ${sources} PARENT_SCOPE)
  set(${out_dirs} ${dirs} PARENT_SCOPE)
endfunction()

# Fails the configure when a .cpp of a folder in the build is compiled by no target (a
# source in an undeclared subfolder, a folder never added, or one left behind by a move).
# Folders an option leaves out (fuzz/ without QUARRY_FUZZ, tests/ without QUARRY_BUILD_TESTS,
# bench/ without QUARRY_BUILD_BENCH) are looked at only when they are in the build. Call once, at the end of the top-level CMakeLists.txt.
function(quarry_check_every_source_built)
  quarry_collect_built("${PROJECT_SOURCE_DIR}" built dirs)
  set(orphans "")
  # Folders an option leaves out of the build on purpose.
  set(optional fuzz tests bench)
  file(GLOB tops LIST_DIRECTORIES true RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/*")
  foreach(top ${tops})
    if(NOT IS_DIRECTORY "${PROJECT_SOURCE_DIR}/${top}" OR top MATCHES "^(build|\\..*)$")
      continue()
    endif()
    list(FIND dirs "${PROJECT_SOURCE_DIR}/${top}" added)
    list(FIND optional "${top}" is_optional)
    if(added EQUAL -1 AND NOT is_optional EQUAL -1)
      continue()
    endif()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${top}/*.cpp")
    foreach(f ${files})
      list(FIND built "${f}" found)
      if(found EQUAL -1)
        file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${f}")
        list(APPEND orphans "${rel}")
      endif()
    endforeach()
  endforeach()
  if(orphans)
    list(JOIN orphans "\n  " text)
    message(FATAL_ERROR "source files that no target compiles (declare their folder with FOLDERS, "
                        "or add them to a target):\n  ${text}")
  endif()
endfunction()
