# The build's own guards, tried on scratch trees: the layering check and the configure-time
# check that every .cpp is compiled. -DCASE=<name> picks the check; -DWORK is a scratch folder.

function(expect what)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "expected: ${what}")
  endif()
endfunction()

function(put file text)
  get_filename_component(dir "${WORK}/${CASE}/${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(WRITE "${WORK}/${CASE}/${file}" "${text}\n")
endfunction()

# Runs the layering check on the scratch tree.
function(check_layers out_code out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK}/${CASE} -P ${SOURCE_DIR}/cmake/CheckLayers.cmake
                  RESULT_VARIABLE code OUTPUT_VARIABLE so ERROR_VARIABLE se)
  set(${out_code} "${code}" PARENT_SCOPE)
  set(${out_text} "${so}${se}" PARENT_SCOPE)
endfunction()

# Configures the scratch tree as a project built with the project's own quarry_library.
function(configure out_code out_text)
  put(CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(Scratch LANGUAGES CXX)
include(${SOURCE_DIR}/cmake/Quarry.cmake)
add_subdirectory(lib)
quarry_check_every_source_built()")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/${CASE} -B ${WORK}/${CASE}/build -G ${GENERATOR}
                  RESULT_VARIABLE code OUTPUT_VARIABLE so ERROR_VARIABLE se)
  set(${out_code} "${code}" PARENT_SCOPE)
  set(${out_text} "${so}${se}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}/${CASE}")

if(CASE STREQUAL "layering")
  put(platform/core/Fine.h "#include \"platform/core/Other.h\"")
  put(content/hunt/Fine.cpp "#include \"hunt/Gun.h\"\n#include \"platform/window/Window.h\"")
  check_layers(code text)
  expect("a tree that follows the arrows passes, got: ${text}" code EQUAL 0)

  put(platform/core/Wrong.h "#include \"content/run/Game.h\"")
  put(hunt/Wrong.cpp "#include \"platform/gl/GlRenderer.h\"")
  put(platform/newpackage/Lost.h "")
  check_layers(code text)
  expect("the check fails" NOT code EQUAL 0)
  foreach(fault "platform/core/Wrong.h (layer platform/core) includes content/run/Game.h"
                "hunt/Wrong.cpp (layer hunt) includes platform/gl/GlRenderer.h"
                "platform/newpackage/Lost.h lies in no layer")
    string(FIND "${text}" "${fault}" at)
    expect("the check names '${fault}', got: ${text}" NOT at EQUAL -1)
  endforeach()
  string(FIND "${text}" "Fine" at)
  expect("files that follow the arrows are not named, got: ${text}" at EQUAL -1)

elseif(CASE STREQUAL "every_source_built")
  put(lib/CMakeLists.txt "quarry_library(scratch FOLDERS declared)")
  put(lib/Top.cpp "int top() { return 1; }")
  put(lib/declared/In.cpp "int in() { return 2; }")
  configure(code text)
  expect("a tree whose sources are all declared configures, got: ${text}" code EQUAL 0)

  put(lib/undeclared/Out.cpp "int out() { return 3; }")
  put(lib/declared/deeper/Deep.cpp "int deep() { return 4; }")
  configure(code text)
  expect("the configure fails" NOT code EQUAL 0)
  foreach(orphan lib/undeclared/Out.cpp lib/declared/deeper/Deep.cpp)
    string(FIND "${text}" "${orphan}" at)
    expect("the configure names ${orphan}, got: ${text}" NOT at EQUAL -1)
  endforeach()

  file(REMOVE_RECURSE "${WORK}/${CASE}/lib/undeclared" "${WORK}/${CASE}/lib/declared/deeper")
  put(lib/CMakeLists.txt "quarry_library(scratch FOLDERS declared missing)")
  configure(code text)
  expect("a declared folder that is not there fails the configure" NOT code EQUAL 0)
  string(FIND "${text}" "'missing'" at)
  expect("the configure names the missing folder, got: ${text}" NOT at EQUAL -1)

else()
  message(FATAL_ERROR "unknown CASE '${CASE}'")
endif()
