# game/ holds both the rules of the board (core layer: no SDL, no OpenGL) and
# the code that draws and drives it (game layer). List each file in one place.
set(VELMORA_RULES_SOURCES
  random.cpp
  ball.cpp
  board_effects.cpp
  cell_back.cpp
  current_game.cpp
  field.cpp
  field_geometry.cpp
  field_lines.cpp
  field_moves.cpp
  field_save.cpp
  level_file.cpp
  level_file_pack.cpp
  path_point.cpp
)
set(VELMORA_GAME_SOURCES
  effects.cpp
  field_controller.cpp
  field_decor.cpp
  field_draw.cpp
  field_sprites.cpp
  game_field_host.cpp
  game_resources.cpp
  hint_popup.cpp
  hint_record.cpp
)
# The game screen, over the current game of the rules half.
list(APPEND VELMORA_GAME_SOURCES game_screen.cpp)
list(TRANSFORM VELMORA_RULES_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(TRANSFORM VELMORA_GAME_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
