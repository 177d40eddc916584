#pragma once

#include <QList>
#include <QString>

// One place found in a file's text: the 0-based line index, the 0-based column and the length in
// characters (UTF-16 units) of the line's text, and that line's text as it was when found.
struct TTextMatch {
    int line = 0;
    int column = 0;
    int length = 0;
    QString lineText;
};

// The matches of one file, in text order. A file that could not be searched (an #include whose
// file is missing, a file that cannot be read) has no matches and says why in problem.
struct TFileMatches {
    QString file;
    QList<TTextMatch> matches;
    QString problem;
};
