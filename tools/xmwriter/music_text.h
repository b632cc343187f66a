// Compiles a piece of music written as text into a Module.
//
//   title <words>            name stored in the module (20 characters at most)
//   tempo <beats per minute> four rows to a beat, six ticks to a row
//   channels <n>             even, 2..32
//   rows <n>                 default rows per pattern (64)
//   instrument <name> <recipe> [volume=0..64] [pan=0..255]
//              [attack= decay= sustain= release=]   (envelope, in ticks)
//   track <name> <instrument> channels=<c>[,<c>...] [volume=] [pan=] [note=C4]
//       notes: C4:4 (pitch and rows), F#3+A3+C4:8 (one note per channel),
//       -:4 (hold), r:4 (key off, then rest), @40 after a note sets its
//       volume, a grid such as x...o...x.x.o... plays `note` (x full,
//       o soft) one character per row
//   chords <name> <instrument> channels=<c>,... [low=G3] [figure=1.5.8.5.]
//          [legato=yes]
//       Am:16 Fmaj7:16 G/B:8 ... (block chords voiced above `low`, or, with
//       a figure, one row per character: 1 3 5 7 8 9 b, . hold, r key off;
//       legato block chords do not strike again a tone held on its channel)
//   Either kind takes transpose=<semitones>, and like=<earlier track> in
//   place of notes to play that track's notes again (say, on another
//   instrument, an octave lower).
//   pattern <name> [rows=<n>] <track> <track> ...
//   order <pattern> <pattern> ...
//
// In tracks, ( ... )*N repeats, '|' is a bar line for the reader and ignored.
// A line starting with white space continues the statement above; a word
// starting with '#' begins a comment.
#pragma once

#include "xm_module.h"

#include <stdexcept>
#include <string>

namespace Music {

class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws ParseError naming the line at fault.
Xm::Module compileMusic(const std::string& text);

}  // namespace Music
