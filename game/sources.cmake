# game/ holds both the rules of the board (core layer: no SDL, no OpenGL) and
# the code that draws and drives it (game layer). List each file in one place.
set(VELMORA_RULES_SOURCES
  random.cpp
)
set(VELMORA_GAME_SOURCES
)
list(TRANSFORM VELMORA_RULES_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(TRANSFORM VELMORA_GAME_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
