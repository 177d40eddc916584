#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QGroupBox;
class QWidget;
class TFlagCheckBox;

// One flag box of a dialog: its object name, caption, the word it writes to Flags, the page of
// the dialog's flag pages it sits on, and the word the summary shows (the written one when null).
struct TFlagRow {
    const char* control;
    const char* caption;
    const char* flag;
    int page = 0;
    const char* summary = nullptr;
};

// The flag boxes of a dialog, made from a table in store order and laid out two to a row on their
// pages.
class TFlagTable {
public:
    struct Box {
        TFlagCheckBox* box;
        QString flag;
        QString summary;
    };

    void Build(const TFlagRow* rows, int count, const QList<QWidget*>& pages);
    template <int N>
    void Build(const TFlagRow (&rows)[N], const QList<QWidget*>& pages)
    {
        Build(rows, N, pages);
    }

    const QList<Box>& Boxes() const { return FBoxes; }
    TFlagCheckBox* Named(const QString& objectName) const;
    // Each box loaded grayed can be clicked back to grayed (TFlagCheckBox::KeepGrayedIfGrayed).
    void KeepGrayedIfGrayed() const;
    // The boxes in a "Flags" group of their own, for a dialog page.
    QGroupBox* BuildGroup(const TFlagRow* rows, int count, QWidget* parent);
    template <int N>
    QGroupBox* BuildGroup(const TFlagRow (&rows)[N], QWidget* parent)
    {
        return BuildGroup(rows, N, parent);
    }
    // A box for each word of offered that no box of the table writes and known does not name
    // (letter case aside), captioned with the word, in an "Other flags" group of their own: the
    // flags the compiler in use takes that the dialog has no control for. Null when none is left.
    QGroupBox* BuildOthers(const QStringList& offered, const QStringList& known, QWidget* parent);
    // The summaries of the checked boxes in table order, joined by ", "; a grayed box does not count.
    QString CheckedSummary() const;

private:
    QList<Box> FBoxes;
};
