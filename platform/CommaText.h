#pragma once

#include <QString>
#include <QStringList>

// A list of texts as one comma-separated INI value (the recent-file list, the exported sign
// tools). An entry holding a space, a control character, a comma or a double quote is written
// in double quotes with inner quotes doubled. Reading splits unquoted text at commas, spaces and
// control characters; a quoted entry is taken whole. Two commas in a row give an empty entry.
namespace platform {

QString ToCommaText(const QStringList& list);
QStringList FromCommaText(const QString& text);

} // namespace platform
