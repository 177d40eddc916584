#include "mainwindow/ChangeMarks.h"

#include "mainwindow/FileTabs.h"
#include "model/IncludeDocument.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"
#include "widgets/ChangeHistory.h"
#include "widgets/Scintilla.h"
#include "widgets/WhenShown.h"

#include <QEvent>

namespace {

// The editor of a document follows its loads and saves.
void follow(TInnoScript& document, QsciScintilla* editor)
{
    // After the editor's link took the loaded text (it was connected first).
    QObject::connect(&document, &TInnoScript::OnReloadEnd, editor, [editor] { TChangeHistory::Of(editor)->Reset(); });
    QObject::connect(&document, &TInnoScript::OnSaved, editor, [editor] { TChangeHistory::Of(editor)->Saved(); });
}

} // namespace

void FollowChangeHistory(TScriptSession& session, TFileTabs& tabs, QsciScintilla* scriptEditor, QsciScintilla* codeEditor)
{
    follow(session.Document(), scriptEditor);
    const auto showScriptMarks = [&session, scriptEditor, codeEditor] {
        const TCodeSectionView& view = session.CodeView();
        TChangeHistory::Of(codeEditor)->CopyFrom(scriptEditor, [&view](int line) { return view.ShownLine(line); });
    };
    QObject::connect(&session.Document(), &TInnoScript::OnSaved, codeEditor, [codeEditor] {
        TChangeHistory::Of(codeEditor)->Saved();
    });
    QObject::connect(&session, &TScriptSession::CodeViewReloaded, codeEditor, showScriptMarks);
    CallWhenShown(codeEditor, showScriptMarks);
    QObject::connect(&session, &TScriptSession::IncludeOpened, scriptEditor, [&tabs](TIncludeDocument* include) {
        if (QsciScintilla* editor = tabs.EditorOf(include)) {
            TChangeHistory::Of(editor)->Reset();
            follow(include->Document(), editor);
        }
    });
}
