/*
 * Gives makeCreatures, makeHints and makeHelp empty bodies, so calling them draws nothing;
 * hints.cpp also defines makeHints, so one program can link only one of the two.
 */
#include "art_context.h"
namespace artgen {
void makeCreatures(const ArtContext&) {}
void makeHints(const ArtContext&) {}
void makeHelp(const ArtContext&) {}
}
