#pragma once

#include "editors/FileDialogs.h"

#include <QStringList>

// File dialogs for tests: each dialog takes the next queued answer (cancelled when none is
// left) and its title is recorded.
class TScriptedFileDialogs final : public TFileDialogs {
public:
    TScriptedFileDialogs() { Install(this); }
    ~TScriptedFileDialogs() override { Install(nullptr); }

    QString OpenFileName(QWidget*, const QString& title, const QString& folder, const QString&) override
    {
        return Answer(title, folder);
    }
    QString SaveFileName(QWidget*, const QString& title, const QString& folder, const QString&) override
    {
        return Answer(title, folder);
    }
    // Several files: one answer holding the names on separate lines.
    QStringList OpenFileNames(QWidget*, const QString& title, const QString& folder, const QString&) override
    {
        const QString names = Answer(title, folder);
        return names.isEmpty() ? QStringList() : names.split(QLatin1Char('\n'));
    }

    QStringList answers;
    QStringList titles;
    QStringList folders;

private:
    QString Answer(const QString& title, const QString& folder)
    {
        titles.append(title);
        folders.append(folder);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};
