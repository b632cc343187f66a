/*
 * Moves the marker's alpha by one step per call, held between 0 and 1.
 */
#include "game/rules/path_point.h"

#include <algorithm>

void CPathPoint::update() { m_alpha = std::clamp(m_alpha + m_alphaStep, 0.0f, 1.0f); }
