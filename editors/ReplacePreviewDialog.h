#pragma once

#include "model/FileReplace.h"

#include <QDialog>

class QLabel;
class QTreeWidget;

// The replacements of a Replace in Files, one file after another, before anything is written:
// each change as its line before and after, with a check box (a file's box checks all of its
// changes). Replace takes the checked ones.
class TReplacePreviewDialog final : public QDialog {
    Q_OBJECT
public:
    struct TFile {
        QString file;
        QList<TReplacement> replacements;
    };

    TReplacePreviewDialog(const QList<TFile>& files, QWidget* parent = nullptr);

    // The checked replacements, files without any left out.
    QList<TFile> Checked() const;

    QTreeWidget* Changes;

private:
    void UpdateCount();

    QList<TFile> FFiles;
    QLabel* FCount;
};
