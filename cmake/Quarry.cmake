# Shared build settings for the project's own code.

add_library(quarry_warnings INTERFACE)
# GCC 12 reports -Wrestrict and -Wstringop-overflow inside the standard library's own
# string and vector code at -O3 (known false positives); they stay off so -Werror holds.
target_compile_options(quarry_warnings INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers
  -Wno-restrict -Wno-stringop-overflow)

# quarry_library(<name> [DEPS <targets>...])
# A library made of every .cpp in the current folder (none yet: an interface target).
function(quarry_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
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

# quarry_test_suite(<name> DEPS <targets>...)
# One GoogleTest executable from every .cpp in the current folder.
function(quarry_test_suite name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} quarry_test_support GTest::gtest_main GTest::gmock quarry_warnings)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;QUARRY_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
