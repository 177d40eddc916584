#pragma once

#include <QDateTime>
#include <QString>

// "Friday, Dec 12 2025 at 01:31 PM": day and month names in the user's language, a 12-hour clock
// with the letters AM or PM. Used by the "Compile started: " and "Compile finished: " lines.
QString FormatCompileTime(const QDateTime& when);
