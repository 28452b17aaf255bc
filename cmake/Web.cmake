# The browser build's libraries: built once from Debian's sources by tools/web/deps.sh
# into a cache outside the clone, named here as the targets the desktop build finds.
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tools/web/deps.sh OUTPUT_VARIABLE MM_WEB_DEPS
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE deps_failed)
if(deps_failed OR NOT EXISTS "${MM_WEB_DEPS}/done")
  message(FATAL_ERROR "tools/web/deps.sh could not build the browser's libraries")
endif()
message(STATUS "Browser libraries: ${MM_WEB_DEPS}")
# emcc's optimizer, run when linking, wants Debian's acorn.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")

function(mm_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs ${MM_WEB_DEPS}/lib/lib${lib}.a)
  endforeach()
  target_link_libraries(${target} INTERFACE ${libs})
  target_include_directories(${target} INTERFACE ${MM_WEB_DEPS}/include)
endfunction()
mm_web_library(SDL2::SDL2 SDL2)
target_include_directories(SDL2::SDL2 INTERFACE ${MM_WEB_DEPS}/include/SDL2)
mm_web_library(PkgConfig::SDL2_TTF SDL2_ttf freetype png16 z)
target_include_directories(PkgConfig::SDL2_TTF INTERFACE ${MM_WEB_DEPS}/include/freetype2)
mm_web_library(PkgConfig::SDL2_MIXER SDL2_mixer)
mm_web_library(PkgConfig::CAIRO cairo pixman-1 freetype png16 z)
target_include_directories(PkgConfig::CAIRO INTERFACE ${MM_WEB_DEPS}/include/cairo ${MM_WEB_DEPS}/include/pixman-1
                                                      ${MM_WEB_DEPS}/include/freetype2)
mm_web_library(PkgConfig::IMGUI imgui)
target_include_directories(PkgConfig::IMGUI INTERFACE ${MM_WEB_DEPS}/include/imgui)
mm_web_library(SQLite::SQLite3 sqlite3)
mm_web_library(nlohmann_json::nlohmann_json)
mm_web_library(CLI11::CLI11)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)  # none: the work runs on the main thread
add_compile_options(-fexceptions)  # the game reports faults by throwing
# libc++ 13 has only the experimental coroutines, which clang 14 calls deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)

set(MM_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(MM_BUILD_BENCH OFF CACHE BOOL "" FORCE)
