// The sound effects of the board, under the numbers the sound effect manager
// registers them with. The rules ask the host for them by these numbers and
// the game's resources load a file for each.
#pragma once

enum BoardSound : int {
    kSoundBreak = 101,     // a line or a single ball explodes
    kSoundPop = 102,
    kSoundAppear = 103,    // a new ball grows on its cell
    kSoundBonk = 104,      // the held ball cannot go where the player points
    kSoundBowl = 105,      // a bomb, joker or other board effect goes off
    kSoundShot = 106,
    kSoundSelect = 107,    // a ball is picked, or sent on its way
    kSoundUnselect = 108,  // a picked ball is put back
    kSoundTakeoff = 109,
};
