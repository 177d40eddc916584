#pragma once

#include "checks/Problem.h"
#include "references/ReferenceIndex.h"

#include <QObject>
#include <QString>

#include <optional>

class ICommandWindow;
class QDockWidget;
class QsciScintilla;
class TFileTabs;
class TSearchResultsPane;
class TSessionReferences;

// Go to Definition (F12 and Ctrl+click, with the name drawn as a link while Ctrl is held), Find
// Usages (Shift+F12, into the search results pane) and Rename (Ctrl+Shift+R) in the script editor, the
// [Code] editor and the include files' editors, over the session's reference index.
class TReferenceCommands final : public QObject {
    Q_OBJECT
public:
    TReferenceCommands(ICommandWindow& window, TFileTabs& tabs, QsciScintilla* scriptEditor, QsciScintilla* codeEditor,
                       TSearchResultsPane& results, QDockWidget& resultsDock);
    ~TReferenceCommands() override;

    // The name at the caret of the active editor, resolved; none where no name stands.
    std::optional<TReference> NameAtCaret();
    // Goes to the definition of the name at the caret; false (said in the status bar) when it
    // has none.
    bool GotoDefinition();
    // Lists the definitions and uses of the name at the caret in the search results pane.
    void FindUsages();
    // Renames the name at the caret everywhere (each file one undo step); the refusal, when the
    // rename cannot be made, else empty. Include files not open yet are opened for it.
    QString RenameAtCaret(const QString& newName);
    // A hint for each name defined and never used in the script and its includes; none while an
    // #include cannot be read (what it holds may use them), nor while a long script is still read
    // in the background (NamesRead follows then): after it was opened, or after an edit of many
    // of its lines.
    TProblemList UnusedNameHints();

Q_SIGNALS:
    // The names of a script read in the background are known: UnusedNameHints has them now.
    void NamesRead();

private:
    // Where an editor position stands in the index: file, 0-based line and column.
    struct TIndexPlace {
        QString file;
        int line = -1;
        int column = 0;
    };
    TIndexPlace PlaceOf(QsciScintilla* editor, long position) const;
    // NameAtCaret, saying in the status bar when there is none.
    std::optional<TReference> NameAtCaretOrSay();
    void Watch(QsciScintilla* editor);
    void Show(const TReference& place, QsciScintilla* from);
    void AskAndRename();
    void Say(const QString& text);

    ICommandWindow& FWindow;
    TFileTabs& FTabs;
    QsciScintilla* FScriptEditor;
    QsciScintilla* FCodeEditor;
    TSearchResultsPane& FResults;
    QDockWidget& FResultsDock;
    TSessionReferences* FReferences;
};
