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
endfunction()
