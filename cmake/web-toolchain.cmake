# The web build: Debian's emscripten, with the libraries scripts/web-libs built from Debian's
# source packages (build/web-libs/prefix). Used by the "web" preset; scripts/web drives it.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

get_filename_component(AMPERE_WEB_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/web-libs/prefix" ABSOLUTE)
list(APPEND CMAKE_FIND_ROOT_PATH "${AMPERE_WEB_PREFIX}")
set(nlohmann_json_DIR "${AMPERE_WEB_PREFIX}/lib/cmake/nlohmann_json")
set(glm_DIR "${AMPERE_WEB_PREFIX}/lib/cmake/glm")
set(SQLite3_INCLUDE_DIR "${AMPERE_WEB_PREFIX}/include")
set(SQLite3_LIBRARY "${AMPERE_WEB_PREFIX}/lib/libsqlite3.a")
# pkg-config sees only the web libraries, never the desktop's.
set(ENV{PKG_CONFIG_LIBDIR} "${AMPERE_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# C++ exceptions are caught (JSON errors name the file and field). Routines resume one another
# by tail calls (every current phone browser has them). Only those must-tail resumes tail-call:
# this LLVM turns an ordinary sibling call that passes a struct by value into a return_call
# whose argument points into the caller's frame, freed by then (a ray cast from (0, 0, 0)), so
# sibling-call optimisation is off; scripts/test-web scans the module for the shape. The C++20
# coroutine names come from cmake/web/include, over this libc++'s experimental header.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -mtail-call -fno-optimize-sibling-calls -isystem ${CMAKE_CURRENT_LIST_DIR}/web/include -Wno-deprecated-experimental-coroutine")
set(CMAKE_C_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -mtail-call")
# Modules link whole (they register their component types from static initialisers).
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
