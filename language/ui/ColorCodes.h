#pragma once

#include <QColor>

// The colour a stored colour code stands for: an RGB code, or a system colour (0xFF000000 plus
// its index) taken from the application's palette. No colour (invalid) for the code of "none"
// and for system colours without a counterpart.
QColor ColorFromCode(int code);
