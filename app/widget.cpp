/*
 * Gives every operation but the destructor a do-nothing default, so a derived class overrides only
 * what it needs; unhandled mouse events return false, meaning not taken.
 */
#include "app/widget.h"

bool CWidget::onMouseMove(int, int, unsigned) { return false; }
bool CWidget::onLButtonUp(int, int, unsigned) { return false; }
bool CWidget::onRButtonUp(int, int, unsigned) { return false; }
bool CWidget::onLButtonDown(int, int, unsigned) { return false; }
void CWidget::onKeyDown(int) {}
void CWidget::onChar(int, int) {}
void CWidget::onCommand(CWidget*) {}
void CWidget::update(float) {}
void CWidget::draw() {}
void CWidget::reset() {}
