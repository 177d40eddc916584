#pragma once

#include "checks/Problem.h"

#include <QWidget>

#include <functional>

class QLabel;
class QTreeWidget;

// The Problems pane: one row per problem (severity, file, line, message), errors first; a click
// (or Enter) opens the file at the problem's line and column. A note above the rows says what the
// list cannot tell (no help file read: only the built-in checks ran).
class TProblemsPane final : public QWidget {
    Q_OBJECT
public:
    // open: shows a file (empty for the script) at a 1-based line and column.
    TProblemsPane(std::function<void(const QString& file, int line, int column)> open, QWidget* parent = nullptr);

    // The rows of problems shown before that are still there keep their places; only the rows
    // that differ are written, taken away or added.
    void SetProblems(const TProblemList& problems, const QString& note);
    int Count() const;

private:
    std::function<void(const QString&, int, int)> FOpen;
    QLabel* FNote;
    QTreeWidget* FRows;
    TProblemList FShown; // in row order
};
