#pragma once

#include <QString>

#include <initializer_list>

// Script text from lines, each ended with CR LF, as the document writes them.
inline QString lines(std::initializer_list<const char*> l)
{
    QString s;
    for (const char* line : l)
        s += QString::fromUtf8(line) + QLatin1String("\r\n");
    return s;
}
