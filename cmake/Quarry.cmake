# Shared build settings for the project's own code.

add_library(quarry_warnings INTERFACE)
# GCC 12 reports -Wrestrict and -Wstringop-overflow inside the standard library's own
# string and vector code at -O3 (known false positives); they stay off so -Werror holds.
# -Wsubobject-linkage is meant for headers; a batch file (below) includes each .cpp, where it
# would fire on every class that holds a type of the file's own unnamed namespace.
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

# Batched compiling: with QUARRY_BATCH_SIZE of 2 or more, a target's .cpp files are compiled
# that many at a time, through generated files that include them in turn. At -O3 most of a
# file's compile time goes into generating the inline code of the headers it shares with
# its neighbours; a batch does that once. The sources stay listed on the target (not
# compiled on their own), so the every-source check and the editors still see them.
# 0 or 1 compiles file by file (the debug preset, for an editor's compile database).
set(QUARRY_BATCH_SIZE 0 CACHE STRING "How many .cpp files to compile as one (0 or 1: each on its own)")

# quarry_batch(<target> <sources>...): the files to give add_library / add_executable.
function(quarry_batch out target)
  set(sources ${ARGN})
  if(QUARRY_BATCH_SIZE LESS 2 OR NOT sources)
    set(${out} ${sources} PARENT_SCOPE)
    return()
  endif()
  set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
  set(batches "")
  set(text "")
  set(count 0)
  set(index 0)
  list(LENGTH sources total)
  set(seen 0)
  foreach(source ${sources})
    string(APPEND text "#include \"${source}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR seen "${seen} + 1")
    if(count EQUAL QUARRY_BATCH_SIZE OR seen EQUAL total)
      set(batch "${CMAKE_CURRENT_BINARY_DIR}/batches/${target}_${index}.cpp")
      # Written only when its text changes, so a configure rebuilds nothing by itself.
      file(CONFIGURE OUTPUT "${batch}" CONTENT "// Made by the build: compiles these together.\n${text}" @ONLY)
      list(APPEND batches "${batch}")
      set(text "")
      set(count 0)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  set(${out} ${batches} ${sources} PARENT_SCOPE)
endfunction()

# quarry_library(<name> [FOLDERS <subfolders>...] [DEPS <targets>...])
# A library made of every .cpp in the current folder and in each of FOLDERS (none at all:
# an interface target). A .cpp in a folder that is not declared is compiled by nothing,
# which quarry_check_every_source_built() reports at configure time.
function(quarry_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  quarry_sources(sources ${ARG_FOLDERS})
  if(sources)
    quarry_batch(compiled ${name} ${sources})
    add_library(${name} STATIC ${compiled})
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
  quarry_batch(compiled ${name} ${sources})
  add_executable(${name} ${compiled})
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
