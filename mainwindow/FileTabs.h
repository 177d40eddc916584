#pragma once

#include <QList>
#include <QObject>
#include <QString>

class ICommandWindow;
class TCatalogueHolder;
class QMenu;
class QTabBar;
class QsciScintilla;
class TCommandKeys;
class TIncludeDocument;
class TScriptEditorLink;

// The file tabs under the script page's editor: one for the script, one per #include file the
// session has open, each include with its own editor in the script editor's place; the includes
// menu, Open #Include File, and Ctrl+click on an #include line.
class TFileTabs final : public QObject {
    Q_OBJECT
public:
    // editorMenu: the right-click menu the editors share.
    // catalogue: what the include editors' completion and call tips read.
    TFileTabs(ICommandWindow& window, QTabBar* tabs, QsciScintilla* scriptEditor, QsciScintilla* codeEditor,
              QMenu* editorMenu, const TCatalogueHolder& catalogue);
    ~TFileTabs() override;

    // The include of the selected tab; none for the script's tab.
    TIncludeDocument* SelectedInclude() const;
    // The editor that shows the include.
    QsciScintilla* EditorOf(const TIncludeDocument* include) const;
    // The selected tab's editor.
    QsciScintilla* SelectedEditor() const;

    // Makes one tab per file again and selects the include at index (the script's tab for -1).
    void Rebuild(int index);
    // The tabs' captions mark the files that hold unsaved changes.
    void UpdateMarks();
    void ShowDocumentTab();
    // "above script" puts the tabs above the editor; anything else below it.
    void ApplyTabPosition(const QString& position);

    // Opens the file an #include argument names in its own tab (or selects its tab).
    void OpenIncludeFile(const QString& argument);
    // Opens the file in its own tab (or selects its tab); nullptr, said to the user, when it
    // cannot be opened.
    TIncludeDocument* OpenIncludeTab(const QString& path);
    // The script and every file it includes (each #include line of the script, resolved as
    // the compiler would, then the other include files open), in that order, without doubles.
    QStringList KnownFiles() const;
    // Go to File: asks for one of the known files and shows it.
    void GotoFile();
    // Open #Include File: the #include line at the active editor's caret.
    void OpenIncludeAtCaret();
    // The script page, at a 1-based line and column of the file: the script's own when the file
    // is empty or the script's, else that include in its tab.
    void GotoPosition(const QString& file, int line, int column);
    // The same, with the 0-based line's characters [column, column + length) selected (columns
    // of the line's text, as the document counts them).
    void SelectText(const QString& file, int line, int column, int length);

Q_SIGNALS:
    // An include's editor passed an edit to its document or took one from it.
    void IncludeEdited();
    void CaretMoved();

private:
    QString Caption(int index) const;
    void TabSelected(int index);
    void CloseTab(int index);
    void PlaceEditor(TIncludeDocument* include);
    void RemoveEditor(TIncludeDocument* include);
    void RebuildIncludesMenu(QMenu* menu);
    void OpenIncludeOfLine(QsciScintilla* editor, int line);
    QString ExpandIncludePath(const QString& path) const;
    // The script page with the file's tab (opened when needed); its editor, nullptr when the
    // file cannot be opened.
    QsciScintilla* ShowFile(const QString& file);

    struct TIncludeEditor {
        TIncludeDocument* include;
        QsciScintilla* editor;
        TScriptEditorLink* link;
    };

    ICommandWindow& FWindow;
    QTabBar* FTabs;
    QsciScintilla* FScriptEditor;
    QsciScintilla* FCodeEditor;
    QMenu* FEditorMenu;
    const TCatalogueHolder& FCatalogue;
    TCommandKeys* FKeys;
    QList<TIncludeEditor> FEditors; // in the session's order of its includes
};
