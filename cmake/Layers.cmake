# One library target per layer (lowest first); a layer links only those below.
#   velmora_core   files/, the log, the rules half of game/   -- standard library only
#   velmora_engine app/, graphics/, sound/, ui/               -- SDL2, OpenGL, image and module libraries
#   velmora_game   screens/, the screen half of game/
#   velmora_program app/program.cpp: start-up and shutdown, shared by the
#                  executable and the end-to-end tests
#   velmora        app/main.cpp
# New source files are picked up by the globs; game/sources.cmake says which
# files of game/ are rules (core) and which draw and drive (game layer).
set(V ${PROJECT_SOURCE_DIR})
include(${V}/game/sources.cmake)

file(GLOB VELMORA_FILES_SOURCES CONFIGURE_DEPENDS ${V}/files/*.cpp)
add_library(velmora_core STATIC
  ${VELMORA_FILES_SOURCES}
  ${V}/app/log.cpp
  ${VELMORA_RULES_SOURCES})
target_include_directories(velmora_core PUBLIC ${V} ${VELMORA_GENERATED_DIR})
velmora_warnings(velmora_core)

if(VELMORA_BUILD_GAME)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(XMP REQUIRED IMPORTED_TARGET libxmp)
  find_package(OpenGL REQUIRED COMPONENTS OpenGL)
  find_package(PNG REQUIRED)
  find_package(JPEG REQUIRED)

  file(GLOB VELMORA_ENGINE_SOURCES CONFIGURE_DEPENDS
    ${V}/app/*.cpp ${V}/graphics/*.cpp ${V}/sound/*.cpp ${V}/sound/module/*.cpp ${V}/ui/*.cpp)
  list(REMOVE_ITEM VELMORA_ENGINE_SOURCES ${V}/app/log.cpp ${V}/app/main.cpp ${V}/app/program.cpp)
  set(VELMORA_ENGINE_LIBS velmora_core PkgConfig::SDL2 PkgConfig::XMP
    OpenGL::GL OpenGL::GLU PNG::PNG JPEG::JPEG)
  if(VELMORA_ENGINE_SOURCES)
    add_library(velmora_engine STATIC ${VELMORA_ENGINE_SOURCES})
    target_link_libraries(velmora_engine PUBLIC ${VELMORA_ENGINE_LIBS})
    velmora_warnings(velmora_engine)
  else()
    add_library(velmora_engine INTERFACE)
    target_link_libraries(velmora_engine INTERFACE ${VELMORA_ENGINE_LIBS})
  endif()

  file(GLOB VELMORA_SCREENS_SOURCES CONFIGURE_DEPENDS ${V}/screens/*.cpp)
  set(VELMORA_GAME_LAYER_SOURCES ${VELMORA_SCREENS_SOURCES} ${VELMORA_GAME_SOURCES})
  if(VELMORA_GAME_LAYER_SOURCES)
    add_library(velmora_game STATIC ${VELMORA_GAME_LAYER_SOURCES})
    target_link_libraries(velmora_game PUBLIC velmora_engine)
    velmora_warnings(velmora_game)
  else()
    add_library(velmora_game INTERFACE)
    target_link_libraries(velmora_game INTERFACE velmora_engine)
  endif()

  if(EXISTS ${V}/app/program.cpp)
    add_library(velmora_program STATIC ${V}/app/program.cpp)
    target_link_libraries(velmora_program PUBLIC velmora_game)
    velmora_warnings(velmora_program)
  endif()

  if(EXISTS ${V}/app/main.cpp)
    add_executable(velmora ${V}/app/main.cpp)
    target_link_libraries(velmora PRIVATE velmora_program)
    velmora_warnings(velmora)
  endif()
endif()
