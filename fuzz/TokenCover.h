#pragma once

#include "fuzz/FuzzCheck.h"

#include <QByteArray>
#include <QByteArrayView>
#include <functional>

// The tokens a scanner gives cover every byte of the line once, left to right, none empty.
template <typename Scanner, typename Token>
void CheckTokenCover(Scanner& scanner, qsizetype length)
{
    Token token;
    qsizetype pos = 0;
    while (scanner.Next(token)) {
        FUZZ_CHECK(token.start == pos);
        FUZZ_CHECK(token.length > 0);
        pos += token.length;
        FUZZ_CHECK(pos <= length);
    }
    FUZZ_CHECK(pos == length);
}

// Calls back with each line of the text, its line break included.
inline void ForEachLine(const QByteArray& text, const std::function<void(QByteArrayView)>& visit)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype newline = text.indexOf('\n', start);
        const qsizetype end = newline < 0 ? text.size() : newline + 1;
        visit(QByteArrayView(text.constData() + start, end - start));
        if (end == text.size())
            return;
        start = end;
    }
}
