#pragma once

#include "widgets/Scintilla.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TInnoScript;
class TScriptEditorLink;

// One opened #include file: its own editor over its own document. The document keeps the file's
// encoding and every line's break, and is written through a safe save like the script; the
// editor and the document stay equal through a TScriptEditorLink, so no whole text is copied on
// a keystroke and a NUL byte is kept like any other.
class TInnoIncludeFile final : public QObject {
    Q_OBJECT
public:
    TInnoIncludeFile();
    ~TInnoIncludeFile() override;

    // The include's editor: without a parent until the main window places it.
    QsciScintilla* SynEdit() const { return FSynEdit; }
    TInnoScript& Document() const { return *FDocument; }

    QString Filename() const { return FFilename; }
    // Loads the file into the editor and records its time; the include is then unchanged.
    // Throws ECorvaneError (the include keeps what it held) when the file cannot be read or
    // does not hold text.
    void SetFilename(const QString& file);
    // Bytes that did not decode cleanly, in a sentence for the user (empty when none).
    QString LoadProblem() const;

    // The editor's text differs from the file.
    bool Changed() const;
    void SetChanged(bool changed);

    // Writes the editor's lines to the file and records its time. Throws ECorvaneError.
    void Save();
    // Loads the file again, dropping what the editor holds.
    void Reload() { SetFilename(FFilename); }
    // The file exists and another program wrote it since it was loaded or saved.
    bool ModifiedExternally() const;

Q_SIGNALS:
    // After each change of the editor's text.
    void EditorChanged();

private:
    QString FFilename;
    std::unique_ptr<TInnoScript> FDocument;
    QPointer<QsciScintilla> FSynEdit;
    TScriptEditorLink* FLink = nullptr;
};

// The opened include files in the order of their tabs; owns them.
class TInnoIncludeFileList {
public:
    // The include whose Filename is exactly the file; otherwise a new one loaded from the file,
    // appended. Throws ECorvaneError (and appends nothing) when the file cannot be loaded.
    TInnoIncludeFile* AddInclude(const QString& file);
    int IndexOfInclude(const QString& file) const;
    // Saves every changed include, in order.
    void SaveAll();

    int Count() const { return int(FItems.size()); }
    TInnoIncludeFile* At(int index) const { return FItems.at(size_t(index)).get(); }
    bool AnyChanged() const;
    void Delete(int index);
    void Clear();

    // Called for every include the list creates, before its file is loaded.
    void SetOnCreate(std::function<void(TInnoIncludeFile*)> onCreate) { FOnCreate = std::move(onCreate); }

private:
    std::vector<std::unique_ptr<TInnoIncludeFile>> FItems;
    std::function<void(TInnoIncludeFile*)> FOnCreate;
};
