#pragma once

#include "model/CompilerRules.h"
#include "model/NameRename.h"

#include <QList>
#include <QString>

class QWidget;
class TInnoScript;

// A name given in the dialog of a type, component, task or language: no other entry of the kind
// may have it (the compiler compares names without regard to case), and the entries that name an
// entry whose name changed can follow it, in the same change.
class TEntryRename {
public:
    // ownLines: the first lines of the entries under edit (none for a new entry); from: the name
    // they had (empty for a new entry or several); to: the name typed.
    TEntryRename(TInnoScript& script, compiler_rules::TNameKind kind, QList<int> ownLines, QString from, QString to);

    // Why the name cannot be taken; empty when it can.
    QString Refusal() const;
    // Asks whether the entries that name the old name follow, when any does, and tells what is not
    // changed. False: the user went back to the dialog.
    bool Confirm(QWidget* parent);
    // Rewrites the entries that name it, when the user agreed. Inside the dialog's change.
    void Apply();

private:
    TInnoScript& FScript;
    compiler_rules::TNameKind FKind;
    QList<int> FOwnLines;
    QString FFrom;
    QString FTo;
    TNameRename FPlan;
    bool FFollow = false;
};
