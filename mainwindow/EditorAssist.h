#pragma once

#include "assist/ScriptAssist.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class QThread;
class QsciScintilla;
class TLanguageCatalogue;

// The language catalogue of the compiler in use, for every editor of the window. Read in the
// background (the first read of a help file takes a second or two, a cached one milliseconds),
// so the window opens at once and the assistance starts when it is there.
class TCatalogueHolder final : public QObject {
    Q_OBJECT
public:
    explicit TCatalogueHolder(QObject* parent) : QObject(parent) {}
    // Waits for a read under way: it must not outlive the window that asked for it.
    ~TCatalogueHolder() override;

    // Starts reading the catalogue of the compiler folder; the one held stays until it is read.
    void Load(const QString& compilerDir);
    // The catalogue, or nullptr while none has been read.
    std::shared_ptr<const TLanguageCatalogue> Catalogue() const { return FCatalogue; }

Q_SIGNALS:
    void Loaded();

private:
    std::shared_ptr<const TLanguageCatalogue> FCatalogue;
    quint64 FGeneration = 0;
    QList<QThread*> FReaders; // the reads under way
};

// Completion lists, call tips and hover texts in one editor (Scintilla's own lists and tips):
// a list opens on a character that starts something ("[", "{", "#", ".", ":", "=", a blank) and
// after two letters of a word, or with Ctrl+Space; a call tip on "(" and ",", showing the
// argument the caret is in; the prototype or description of the word under the mouse after a
// pause.
class TEditorAssist final : public QObject {
    Q_OBJECT
public:
    // text: the editor's lines as the assistance reads them (the document's, which the editor
    // always equals).
    TEditorAssist(QsciScintilla* editor, std::function<TAssistText()> text, const TCatalogueHolder& catalogue);

    // Shows the completion list at the caret; force: also for a word of fewer than two letters.
    void ShowCompletion(bool force);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CharAdded(int character);
    void ShowCallTip();
    void DwellStart(int position);
    // The caret's (or a position's) 0-based line and column in characters.
    std::pair<int, int> PlaceOf(long position) const;

    QsciScintilla* FEditor;
    std::function<TAssistText()> FText;
    const TCatalogueHolder& FCatalogue;
    bool FHoverTip = false; // the call tip shown is the mouse's
};
