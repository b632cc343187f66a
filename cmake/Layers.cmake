# One library target per layer (lowest first); a layer links only those below.
# Each layer's sources are the files of its folders, so a new file is built
# as soon as it is put in the right folder.
#   velmora_core    files/, app/core/ (log, Vec4, random numbers), game/rules/
#                   -- the headless rules: standard library only
#   velmora_engine  app/, app/platform/, graphics/, sound/, ui/
#                   -- app/platform/ is the only code that sees SDL's headers,
#                   graphics/ and app/platform/ the only code that calls GL:
#                   the layers above draw through the canvas of graphics/
#   velmora_game    screens/, game/ (the game screen and its drawing)
#   velmora_program app/startup/ without main.cpp: start-up and shutdown,
#                   shared by the executable and the end-to-end tests
#   velmora         app/startup/main.cpp
set(V ${PROJECT_SOURCE_DIR})

file(GLOB VELMORA_CORE_SOURCES CONFIGURE_DEPENDS
  ${V}/files/*.cpp ${V}/app/core/*.cpp ${V}/game/rules/*.cpp)
add_library(velmora_core STATIC ${VELMORA_CORE_SOURCES})
target_include_directories(velmora_core PUBLIC ${V} ${VELMORA_GENERATED_DIR})
velmora_warnings(velmora_core)

# Measuring the levels plays millions of moves through the board's small
# accessors, which are out of line in this library. The level simulator and
# its benchmark link with link-time optimisation to inline them
# (velmora_link_time_optimised); the objects of the rules carry both their
# machine code and what that needs, so everything else links as before. They
# are also compiled at -O3, which makes the bots' moves about 5 % quicker with
# the very same games. With GCC in an optimised build only: the sanitizer and
# fuzz builds measure nothing.
set(VELMORA_LTO OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT VELMORA_SANITIZE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(VELMORA_LTO ON)
endif()
function(velmora_link_time_optimised target)
  if(VELMORA_LTO)
    get_target_property(type ${target} TYPE)
    target_compile_options(${target} PRIVATE -O3)
    if(type STREQUAL "EXECUTABLE")
      target_link_options(${target} PRIVATE -flto=auto -O3)
    else()
      target_compile_options(${target} PRIVATE -flto=auto -ffat-lto-objects)
    endif()
  endif()
endfunction()
velmora_link_time_optimised(velmora_core)

if(VELMORA_BUILD_GAME)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(XMP REQUIRED IMPORTED_TARGET libxmp)
  find_package(OpenGL REQUIRED COMPONENTS OpenGL)
  find_package(PNG REQUIRED)
  find_package(JPEG REQUIRED)
  find_package(X11 REQUIRED)

  # The platform files are compiled on their own so that SDL's include
  # folder and flags reach them and nothing else; the engine carries their
  # objects and links SDL's library by name, without its headers.
  file(GLOB VELMORA_PLATFORM_SOURCES CONFIGURE_DEPENDS ${V}/app/platform/*.cpp)
  add_library(velmora_platform OBJECT ${VELMORA_PLATFORM_SOURCES})
  target_link_libraries(velmora_platform PRIVATE velmora_core PkgConfig::SDL2 OpenGL::GL X11::X11)
  velmora_warnings(velmora_platform)

  file(GLOB VELMORA_ENGINE_SOURCES CONFIGURE_DEPENDS
    ${V}/app/*.cpp ${V}/graphics/*.cpp ${V}/sound/*.cpp ${V}/sound/module/*.cpp ${V}/ui/*.cpp)
  add_library(velmora_engine STATIC ${VELMORA_ENGINE_SOURCES} $<TARGET_OBJECTS:velmora_platform>)
  target_link_libraries(velmora_engine
    PUBLIC velmora_core
    PRIVATE OpenGL::GL OpenGL::GLU ${SDL2_LINK_LIBRARIES} X11::X11 PkgConfig::XMP PNG::PNG JPEG::JPEG)
  velmora_warnings(velmora_engine)

  file(GLOB VELMORA_GAME_LAYER_SOURCES CONFIGURE_DEPENDS ${V}/screens/*.cpp ${V}/game/*.cpp)
  add_library(velmora_game STATIC ${VELMORA_GAME_LAYER_SOURCES})
  target_link_libraries(velmora_game PUBLIC velmora_engine)
  velmora_warnings(velmora_game)

  file(GLOB VELMORA_PROGRAM_SOURCES CONFIGURE_DEPENDS ${V}/app/startup/*.cpp)
  list(REMOVE_ITEM VELMORA_PROGRAM_SOURCES ${V}/app/startup/main.cpp)
  add_library(velmora_program STATIC ${VELMORA_PROGRAM_SOURCES})
  target_link_libraries(velmora_program PUBLIC velmora_game)
  velmora_warnings(velmora_program)

  add_executable(velmora ${V}/app/startup/main.cpp)
  target_link_libraries(velmora PRIVATE velmora_program)
  velmora_warnings(velmora)
endif()
