# The Debian packages the engine stands on (installed by scripts/install-deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(Bullet REQUIRED)
add_library(quarry_bullet INTERFACE)
target_include_directories(quarry_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(quarry_bullet INTERFACE ${BULLET_LIBRARIES})

find_package(SDL2 REQUIRED CONFIG)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
find_package(SQLite3 REQUIRED)
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
find_package(CLI11 CONFIG REQUIRED)

if(QUARRY_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(QUARRY_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
