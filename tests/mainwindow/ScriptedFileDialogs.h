#pragma once

#include "editors/FileDialogs.h"

#include <QStringList>

// File dialogs for tests: each dialog takes the next queued answer (cancelled when none is
// left) and its title is recorded.
class TScriptedFileDialogs final : public TFileDialogs {
public:
    TScriptedFileDialogs() { Install(this); }
    ~TScriptedFileDialogs() override { Install(nullptr); }

    QString OpenFileName(QWidget*, const QString& title, const QString& folder, const QString& filter) override
    {
        return Answer(title, folder, filter);
    }
    QString SaveFileName(QWidget*, const QString& title, const QString& folder, const QString& filter) override
    {
        return Answer(title, folder, filter);
    }
    // Several files: one answer holding the names on separate lines.
    QStringList OpenFileNames(QWidget*, const QString& title, const QString& folder, const QString& filter) override
    {
        const QString names = Answer(title, folder, filter);
        return names.isEmpty() ? QStringList() : names.split(QLatin1Char('\n'));
    }

    QStringList answers;
    QStringList titles;
    QStringList folders;
    QStringList filters;

private:
    QString Answer(const QString& title, const QString& folder, const QString& filter = QString())
    {
        titles.append(title);
        folders.append(folder);
        filters.append(filter);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};
