# The web build's libraries, under the desktop build's target names: SDL2, Bullet, zlib and
# stb built for WebAssembly by scripts/web-deps.sh into build/web-deps/prefix, the desktop's
# header-only libraries linked there, and emscripten's own WebGL 2 and OpenAL.
set(SHATTER_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix"
    CACHE PATH "Where scripts/web-deps.sh put the web build's libraries")
if(NOT EXISTS "${SHATTER_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "${SHATTER_WEB_DEPS} holds no web libraries: run scripts/web-deps.sh")
endif()
set(web_include "${SHATTER_WEB_DEPS}/include")

function(shatter_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND libs "${SHATTER_WEB_DEPS}/lib/lib${lib}.a")
  endforeach()
  target_link_libraries(${name} INTERFACE ${libs} ${ARG_LINK})
  target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
  target_compile_definitions(${name} INTERFACE ${ARG_DEFINES})
endfunction()

shatter_web_library(Threads::Threads)
shatter_web_library(glm::glm INCLUDES "${web_include}")
shatter_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_include}")
shatter_web_library(fmt::fmt INCLUDES "${web_include}" DEFINES FMT_HEADER_ONLY)
shatter_web_library(ZLIB::ZLIB LIBS z INCLUDES "${web_include}")
shatter_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES "${web_include}" "${web_include}/SDL2")
shatter_web_library(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath
                    INCLUDES "${web_include}/bullet")
shatter_web_library(PkgConfig::STB LIBS stb INCLUDES "${web_include}")
shatter_web_library(OpenGL::OpenGL LINK "-sMIN_WEBGL_VERSION=2" "-sMAX_WEBGL_VERSION=2")
shatter_web_library(OpenAL::OpenAL LINK "-lopenal")

# The benchmarks in WebAssembly (make bench-web): Google Benchmark from Debian's source package,
# built by scripts/bench-web.sh; run by node, reading the repo's assets from the real disk.
if(SHATTER_BUILD_BENCH)
  set(SHATTER_WEB_BENCH_DEPS "${PROJECT_SOURCE_DIR}/build/web-bench-deps/prefix"
      CACHE PATH "Where scripts/bench-web.sh put Google Benchmark for the web")
  if(NOT EXISTS "${SHATTER_WEB_BENCH_DEPS}/lib/libbenchmark.a")
    message(FATAL_ERROR "${SHATTER_WEB_BENCH_DEPS} holds no Google Benchmark: run scripts/bench-web.sh")
  endif()
  add_library(benchmark::benchmark INTERFACE IMPORTED GLOBAL)
  target_link_libraries(benchmark::benchmark INTERFACE "${SHATTER_WEB_BENCH_DEPS}/lib/libbenchmark.a"
                        "-sNODERAWFS=1" "-sALLOW_MEMORY_GROWTH=1")
  target_include_directories(benchmark::benchmark SYSTEM INTERFACE "${SHATTER_WEB_BENCH_DEPS}/include")
  target_compile_definitions(benchmark::benchmark INTERFACE BENCHMARK_STATIC_DEFINE)
  add_library(benchmark::benchmark_main INTERFACE IMPORTED GLOBAL)
  target_link_libraries(benchmark::benchmark_main INTERFACE
                        "${SHATTER_WEB_BENCH_DEPS}/lib/libbenchmark_main.a")
endif()
