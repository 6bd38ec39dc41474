# Module helpers shared by the folders' CMakeLists.txt.
#
# ampere_module(NAME DEPS ...) builds the .cpp files below the calling folder into a static
# library named ampere_<NAME>. Component types register themselves from static initialisers,
# so programs link modules as whole archives (ampere_link_modules).

find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(glm REQUIRED)
find_package(Threads REQUIRED)

set_property(GLOBAL PROPERTY AMPERE_MODULES "")

function(ampere_module name)
  cmake_parse_arguments(M "" "" "DEPS;SYSTEM_DEPS" ${ARGN})
  # Sources in a folder named web/ build only for the browser, those in desktop/ only for the
  # desktop: the two implementations of a platform piece sit side by side.
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(EMSCRIPTEN)
    list(FILTER sources EXCLUDE REGEX "(^|/)desktop/")
  else()
    list(FILTER sources EXCLUDE REGEX "(^|/)web/")
  endif()
  list(TRANSFORM sources PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  add_library(ampere_${name} STATIC ${sources})
  target_include_directories(ampere_${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  # Only the usage requirements of module dependencies (configured before this one): programs
  # link every module whole (ampere_link_modules), and a module linked plainly too would clash.
  foreach(dep ${M_DEPS})
    add_dependencies(ampere_${name} ${dep})
    get_target_property(dirs ${dep} INTERFACE_INCLUDE_DIRECTORIES)
    get_target_property(defs ${dep} INTERFACE_COMPILE_DEFINITIONS)
    get_target_property(libs ${dep} INTERFACE_LINK_LIBRARIES)
    if(dirs)
      target_include_directories(ampere_${name} PUBLIC ${dirs})
    endif()
    if(defs)
      target_compile_definitions(ampere_${name} PUBLIC ${defs})
    endif()
    if(libs)
      target_link_libraries(ampere_${name} PUBLIC ${libs})
    endif()
  endforeach()
  target_link_libraries(ampere_${name} PUBLIC ${M_SYSTEM_DEPS})
  # XYZW_ONLY: GLM's colour and texture names for vector members are unions, and GCC copies a
  # vector with a changed member through the stack (a stalled store per move) instead of in registers.
  target_compile_definitions(ampere_${name} PUBLIC GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL GLM_FORCE_XYZW_ONLY)
  set_property(GLOBAL APPEND PROPERTY AMPERE_MODULES ampere_${name})
endfunction()

# Links every module whole, so that self-registering component types are kept. Call it from
# apps/, tests/ or bench/, which are configured after the modules.
function(ampere_link_modules target)
  get_property(mods GLOBAL PROPERTY AMPERE_MODULES)
  foreach(m ${mods})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${m}>")
  endforeach()
endfunction()
