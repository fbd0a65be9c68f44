# Warning flags shared by every target of the project. Parameter structs are filled with
# designated initializers that leave the other members at their defaults, so the warning
# about omitted initializers is off.
function(shatter_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                                           $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
                                           -Wno-missing-field-initializers)
  # The web toolchain's library keeps the coroutine types in std::experimental (see
  # engine/core/Coroutine.h), which its compiler warns about.
  if(EMSCRIPTEN)
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine)
  endif()
  if(SHATTER_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# What a test target compiled with the tests' precompiled header needs besides. GCC before 13
# drops the `#pragma GCC diagnostic` lines of a precompiled header, among them libstdc++'s own
# silencing of its string copy false positives, which GoogleTest's string handling then trips:
# they are turned off for the tests' files instead. The libraries' header trips none of them,
# so the game's own code keeps these checks.
function(shatter_pch_warnings target)
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
    return()
  endif()
  set(before_gcc13 "$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>")
  target_compile_options(${target} PRIVATE
    "$<${before_gcc13}:-Wno-array-bounds;-Wno-stringop-overflow;-Wno-stringop-overread>")
endfunction()

# The libraries' precompiled header: the standard headers, fmt and glm, which nearly every
# source of engine/, platform/, game/ and app/ includes. The engine core makes it and every
# other library reuses it: they all link the core and so carry its macro definitions, which
# GCC requires to be those the header was made with. CMAKE_DISABLE_PRECOMPILE_HEADERS turns it
# off (the web and fuzz presets do).
function(shatter_library_pch target)
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
    return()
  endif()
  if(target STREQUAL "shatter_engine_core")
    target_precompile_headers(${target} PRIVATE
      <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <memory> <optional>
      <string> <string_view> <unordered_map> <vector>
      <fmt/core.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
  else()
    target_precompile_headers(${target} REUSE_FROM shatter_engine_core)
  endif()
endfunction()

# Every .cpp below the given folders (relative to the project root), into the variable `out`.
function(shatter_sources out)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# A static library made of every .cpp below the given folders (relative to the
# project root), with the project root as its include root: headers are included
# as "engine/core/Log.h".
function(shatter_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  shatter_sources(sources ${ARG_DIRS})
  if(NOT sources)
    # A subsystem whose folder has no sources yet: an empty interface keeps its users building.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  shatter_warnings(${name})
  shatter_library_pch(${name})
endfunction()
