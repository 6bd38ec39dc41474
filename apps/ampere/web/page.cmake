# The web page's module: ampere.js and ampere.wasm (the game) and ampere.data (the assets,
# packed). scripts/web puts them beside the page (shell.html) in build/web/.
add_executable(ampere web/main.cpp)
set_target_properties(ampere PROPERTIES SUFFIX ".js")
ampere_link_modules(ampere)
target_link_libraries(ampere PRIVATE ampere_cli openal idbfs.js)
target_link_options(ampere PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2  # OpenGL ES 3.0
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0  # the page calls main after the player's tap
  -sEXPORTED_RUNTIME_METHODS=callMain,FS,IDBFS -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets")
# Relink when an asset changes, so the packed assets follow.
file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET ampere APPEND PROPERTY LINK_DEPENDS ${assets})
