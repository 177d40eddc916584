#pragma once

class QsciScintilla;
class TFileTabs;
class TScriptSession;

// Tells each editor's change history (widgets/ChangeHistory) when its file was loaded or saved.
// The [Code] editor shows the script's lines: it takes the script editor's marks on them each
// time it is shown or reloaded, and follows its own edits in between.
void FollowChangeHistory(TScriptSession& session, TFileTabs& tabs, QsciScintilla* scriptEditor, QsciScintilla* codeEditor);
