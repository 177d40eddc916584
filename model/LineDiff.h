#pragma once

#include <QList>
#include <QStringList>

// A run of changed lines: old lines [oldFirst, oldFirst + oldCount) became new lines
// [newFirst, newFirst + newCount). Between two hunks the lines are equal.
struct TLineHunk {
    int oldFirst = 0;
    int oldCount = 0;
    int newFirst = 0;
    int newCount = 0;
};

// The hunks that turn oldLines into newLines, in order, with as few changed lines as a shortest
// edit script gives (Myers). A very large difference becomes one hunk over the differing middle.
QList<TLineHunk> DiffLines(const QStringList& oldLines, const QStringList& newLines);
