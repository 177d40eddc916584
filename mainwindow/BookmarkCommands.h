#pragma once

#include "preferences/FileBookmarks.h"

#include <QObject>
#include <functional>

class ICommandWindow;
class QMenu;
class QsciScintilla;
class TFileTabs;

// Bookmarks in the script editor, the include editors and the [Code] editor: toggle, next,
// previous, clear, and the Bookmarks menu that lists them. Each file's bookmarks are kept in the
// data folder when they change and when the file is saved, and come back when it is opened.
// The [Code] editor shows lines of the script, so its bookmarks are the script editor's on
// those lines: the script editor holds them, the [Code] editor shows them.
class TBookmarkCommands final : public QObject {
    Q_OBJECT
public:
    // menu: the Bookmarks menu, filled each time it opens. jumped: told before a command moves
    // the caret far (the navigation history records where it was).
    TBookmarkCommands(ICommandWindow& window, TFileTabs& tabs, QsciScintilla* scriptEditor, QsciScintilla* codeEditor,
                      QMenu* menu, TFileBookmarks store = TFileBookmarks());

    // Called before a bookmark command moves the caret to another line.
    void SetJumpHook(std::function<void()> hook) { FJumpHook = std::move(hook); }

    // The bookmarked lines of the editor the window shows now, 0-based in that editor.
    QList<int> ActiveLines() const;

private:
    void Toggle();
    void Step(bool forward);
    void ClearActive();
    void FillMenu(QMenu* menu);
    void GoTo(QsciScintilla* editor, int line);
    // The file an editor shows (empty for the [Code] editor and for a script without a name).
    QString FileOf(QsciScintilla* editor) const;
    // Keeps the editor's bookmarks for its file (the script's for the [Code] editor).
    void Store(QsciScintilla* editor);
    void Restore(QsciScintilla* editor);
    // The [Code] editor shows the script editor's bookmarks on its lines.
    void ShowInCode();

    ICommandWindow& FWindow;
    TFileTabs& FTabs;
    QsciScintilla* FScriptEditor;
    QsciScintilla* FCodeEditor;
    TFileBookmarks FStore;
    std::function<void()> FJumpHook;
};
