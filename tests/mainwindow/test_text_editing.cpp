// The editors' commands driven through the real window: comment/uncomment, block indent and
// un-indent, Enter in [Code], End, go to line, Insert GUID, the message box generator, the font
// size by Ctrl and the wheel, and the editor preferences. Each edit is one undo step, and the
// script editor's edits reach the document.
#include "WindowFixture.h"

#include "editors/ExpertMsgBox.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"
#include "widgets/Scintilla.h"
// QScintilla's headers use the Qt keywords, which this project switches off.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qscilexer.h>
#undef signals
#undef slots
#include "model/InnoScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Lets TPageId be a data column in the tables below.
Q_DECLARE_METATYPE(TPageId)

namespace {

using fixture::StartWindow;

const QString kScript = QStringLiteral(
    "[Setup]\r\n"
    "AppName=Demo\r\n"
    "\r\n"
    "[Code]\r\n"
    "procedure Ask;\r\n"
    "begin\r\n"
    "    Log('x');\r\n"
    "end;\r\n"
    "[Files]\r\n"
    "Source: a.txt; DestDir: {app}\r\n");

// The window with the script opened from a file, on the given page, its editor focused.
std::unique_ptr<TfrmMain> Open(const QTemporaryDir& dir, const QString& text, TPageId page = TPageId::pageScript)
{
    const QString path = dir.filePath(QStringLiteral("script.iss"));
    // Returns nullptr when the script file cannot be written.
    if (!fixture::WriteFile(path, text.toUtf8()))
        return nullptr;
    auto window = StartWindow({path});
    window->SelectNavigationEntry(window->NavigationEntry(page));
    // Lets the page switch settle before the editor is focused; key events sent by QTest go to
    // that editor.
    QCoreApplication::processEvents();
    window->ActiveSynEdit()->setFocus();
    return window;
}

// The editor's text with line breaks as "\n", for comparing.
QString Text(QsciScintilla* editor)
{
    // QsciScintilla keeps the file's CR LF; comparing with "\n" keeps the expected strings short.
    return editor->text().replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Answers the next modal dialog of the type (queued, so it runs once the dialog is shown).
template <typename Dialog>
void WhenShown(std::function<void(Dialog*)> answer)
{
    // A zero-delay single shot runs only once an event loop spins, which here is the modal
    // dialog's own loop. So the answer runs while the dialog is up and the call that opened it is
    // still blocked.
    QTimer::singleShot(0, qApp, [answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<Dialog*>(modal))
            answer(dialog);
        else if (modal)
            modal->close(); // not the dialog expected: the test fails on what follows
    });
}

void Wheel(QsciScintilla* editor, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(20, 20);
    // An angle delta of 120 is one wheel notch. Ctrl or no Ctrl goes in the modifiers, and there
    // is no pixel delta.
    QWheelEvent event(at, editor->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    // A scroll area gets wheel events on its viewport, so the event is sent there, not to the
    // editor.
    QApplication::sendEvent(editor->viewport(), &event);
}

int FontSizeShown(QsciScintilla* editor)
{
    // Asks Scintilla itself for the size of style 0, the size actually drawn and not one stored in
    // the widget.
    return int(editor->SendScintilla(QsciScintilla::SCI_STYLEGETSIZE, 0UL));
}

QString SettingsText()
{
    QFile file(fixture::DataFolder() + QStringLiteral("settings.ini"));
    // Empty when the settings file was never written.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestTextEditing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { fixture::ClearDataFolder(); }

    void commentUncomment_data();
    void commentUncomment();
    void commentWithoutSelectionWalksDown();
    void blockIndentAndUnindent_data();
    void blockIndentAndUnindent();
    void enterIndentsInCode_data();
    void enterIndentsInCode();
    void endKeyGoesToLastNonBlankFirst();
    void gotoLine_data();
    void gotoLine();
    void insertGuidReplacesSelection_data();
    void insertGuidReplacesSelection();
    void messageBoxCodeIsInserted_data();
    void messageBoxCodeIsInserted();
    void ctrlWheelChangesFontSize_data();
    void ctrlWheelChangesFontSize();
    void ctrlChordsNeverType_data();
    void ctrlChordsNeverType();
    void missingFontGivesEveryStyleOneFamily();
    void preferencesReachTheEditors();
    void statusBarCountsCharacters_data();
    void statusBarCountsCharacters();
    void codeEditorEditReachesTheDocumentAtOnce();
    void includeEditorBehavesLikeTheScriptEditor();
    void clipboardCommandsInTheEditor();
};

void TestTextEditing::commentUncomment_data()
{
    QTest::addColumn<TPageId>("page");
    QTest::addColumn<QString>("shortcut"); // empty: through the command
    // A reversed pair (anchor below the caret) checks that the result is reported in order.
    QTest::addColumn<QList<int>>("selection"); // line, column, line, column
    QTest::addColumn<QString>("commented");
    // Script editor: ";" outside [Code], "//" inside it; the [Code] header is no [Code] line.
    QTest::newRow("[Setup] and [Code] lines") << TPageId::pageScript << QString() << QList<int>{1, 2, 6, 3}
        << QStringLiteral("[Setup]\n;AppName=Demo\n\n;[Code]\n//procedure Ask;\n//begin\n//    Log('x');\nend;\n"
                          "[Files]\nSource: a.txt; DestDir: {app}\n");
    QTest::newRow("a selection ending at column 1 leaves that line") << TPageId::pageScript << QString()
        << QList<int>{8, 0, 9, 0}
        << QStringLiteral("[Setup]\nAppName=Demo\n\n[Code]\nprocedure Ask;\nbegin\n    Log('x');\nend;\n;[Files]\n"
                          "Source: a.txt; DestDir: {app}\n");
    QTest::newRow("Ctrl and the main keyboard's slash") << TPageId::pageScript << QStringLiteral("main")
        << QList<int>{9, 3, 8, 1}
        << QStringLiteral("[Setup]\nAppName=Demo\n\n[Code]\nprocedure Ask;\nbegin\n    Log('x');\nend;\n;[Files]\n"
                          ";Source: a.txt; DestDir: {app}\n");
    // The [Code] editor holds only the section's body, without the header and without a final line
    // break, so its lines are numbered from procedure.
    QTest::newRow("Ctrl and the keypad's slash in the [Code] editor") << TPageId::pageCode << QStringLiteral("keypad")
        << QList<int>{0, 0, 3, 4}
        << QStringLiteral("//procedure Ask;\n//begin\n//    Log('x');\n//end;");
}

// Comment and uncomment are one undo step each, reach the document, and keep the selection on
// its lines and columns; applied twice they give the text back.
void TestTextEditing::commentUncomment()
{
    QFETCH(TPageId, page);
    QFETCH(QString, shortcut);
    QFETCH(QList<int>, selection);
    QFETCH(QString, commented);
    QTemporaryDir dir;
    auto window = Open(dir, kScript, page);
    QsciScintilla* editor = window->ActiveSynEdit();
    TMainActions& a = *window->Actions();
    const QString original = Text(editor);
    const auto apply = [&] {
        if (shortcut == QLatin1String("main"))
            QTest::keyClick(editor, Qt::Key_Slash, Qt::ControlModifier);
        else if (shortcut == QLatin1String("keypad"))
            QTest::keyClick(editor, Qt::Key_Slash, Qt::ControlModifier | Qt::KeypadModifier);
        else
            a.actCommentUnComment->trigger();
    };
    editor->setSelection(selection[0], selection[1], selection[2], selection[3]);
    apply();
    QCOMPARE(Text(editor), commented);
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    editor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    // getSelection always returns the earlier end first, so a reversed table selection is compared
    // swapped.
    const QList<int> ordered = selection[0] < selection[2] ? selection
                                                           : QList<int>{selection[2], selection[3], selection[0], selection[1]};
    // Same lines and columns as before, although each line got new characters at its start.
    QCOMPARE((QList<int>{lineFrom, indexFrom, lineTo, indexTo}), ordered);
    // Only the script editor shows the whole document; the [Code] editor shows part of it.
    if (page == TPageId::pageScript)
        QCOMPARE(window->SelectedScript()->Text().replace(QLatin1String("\r\n"), QLatin1String("\n")), commented);

    a.actScriptUndo->trigger();
    QCOMPARE(Text(editor), original);
    a.actScriptRedo->trigger();
    QCOMPARE(Text(editor), commented);
    // Selected again because undo and redo may have moved the selection.
    editor->setSelection(selection[0], selection[1], selection[2], selection[3]);
    // The same command on commented lines removes the markers.
    apply();
    QCOMPARE(Text(editor), original);
    a.actScriptUndo->trigger();
    QCOMPARE(Text(editor), commented);
}

void TestTextEditing::commentWithoutSelectionWalksDown()
{
    QTemporaryDir dir;
    auto window = Open(dir, kScript);
    QsciScintilla* editor = window->SynEditInno;
    editor->setCursorPosition(5, 2);
    window->Actions()->actCommentUnComment->trigger();
    window->Actions()->actCommentUnComment->trigger();
    QCOMPARE(editor->text(5), QStringLiteral("//begin\r\n"));
    QCOMPARE(editor->text(6), QStringLiteral("//    Log('x');\r\n"));
    int line = 0, column = 0;
    editor->getCursorPosition(&line, &column);
    QCOMPARE(line, 7);
    QCOMPARE(column, 2);
}

void TestTextEditing::blockIndentAndUnindent_data()
{
    QTest::addColumn<bool>("indent");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<QString>("expected");
    // Tab width 4 from the preferences.
    QTest::newRow("un-indent: a tab width, any blanks, nothing")
        << false << QStringLiteral("    x\r\n  y\r\nz\r\n\t w") << QList<int>{0, 1, 3, 1} << QStringLiteral("x\ny\nz\nw");
    // Eight blanks lose four: one tab width per command.
    QTest::newRow("un-indent takes one tab width only") << false << QStringLiteral("        x") << QList<int>{0, 0, 0, 0}
                                                         << QStringLiteral("    x");
    QTest::newRow("indent takes in a last line touched at column 1")
        << true << QStringLiteral("a\r\n  b\r\n\r\nc") << QList<int>{0, 1, 3, 0} << QStringLiteral("    a\n      b\n    \n    c");
}

void TestTextEditing::blockIndentAndUnindent()
{
    QFETCH(bool, indent);
    QFETCH(QString, code);
    QFETCH(QList<int>, selection);
    QFETCH(QString, expected);
    // Sets the tab width to 4 before the window reads the settings.
    fixture::WriteSettings(QStringLiteral("tab_indent=4\r\n"));
    // The [Code] editor, and the script editor where the same lines follow three others.
    const QString head = QStringLiteral("[Setup]\r\nAppName=x\r\n[Code]\r\n");
    for (const TPageId page : {TPageId::pageCode, TPageId::pageScript}) {
        QTemporaryDir dir;
        auto window = Open(dir, head + code, page);
        QsciScintilla* editor = window->ActiveSynEdit();
        // In the script editor the body follows the three head lines, so selections and results
        // are shifted by three lines.
        const int offset = page == TPageId::pageScript ? 3 : 0;
        const QString before = page == TPageId::pageScript ? QStringLiteral("[Setup]\nAppName=x\n[Code]\n") : QString();
        const QString original = Text(editor);
        QVERIFY(window->Actions()->actBlockIndent->isEnabled());
        QVERIFY(window->Actions()->actBlockUnindent->isEnabled());
        editor->setSelection(selection[0] + offset, selection[1], selection[2] + offset, selection[3]);
        QTest::keyClick(editor, indent ? Qt::Key_I : Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Text(editor), before + expected);
        int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
        editor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        // An empty selection is not compared: it is only a caret.
        if (selection[0] != selection[2] || selection[1] != selection[3])
            QCOMPARE((QList<int>{lineFrom - offset, indexFrom, lineTo - offset, indexTo}), selection);
        window->Actions()->actScriptUndo->trigger();
        // One undo takes the whole block edit back.
        QCOMPARE(Text(editor), original);
    }
}

void TestTextEditing::enterIndentsInCode_data()
{
    QTest::addColumn<TPageId>("page");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("newLine");
    QTest::newRow("script editor in [Code]") << TPageId::pageScript << 5 << QStringLiteral("    ");
    QTest::newRow("script editor outside [Code]") << TPageId::pageScript << 1 << QString();
    QTest::newRow("script editor on the [Code] header") << TPageId::pageScript << 2 << QString();
    QTest::newRow("[Code] editor") << TPageId::pageCode << 2 << QStringLiteral("    ");
}

// Enter in [Code] starts the new line under the line above's text, as one undo step; elsewhere
// the new line starts at column 1.
void TestTextEditing::enterIndentsInCode()
{
    QFETCH(TPageId, page);
    QFETCH(int, line);
    QFETCH(QString, newLine);
    QTemporaryDir dir;
    auto window = Open(dir, QStringLiteral("[Setup]\r\n    AppName=Demo\r\n  [Code]\r\nprocedure Ask;\r\nbegin\r\n"
                                           "    Log('x');\r\nend;\r\n"), page);
    QsciScintilla* editor = window->ActiveSynEdit();
    const QString before = Text(editor);
    // text(line) includes the CR LF, so size minus 2 is the column before it.
    editor->setCursorPosition(line, int(editor->text(line).size()) - 2); // the line's end, before its CR LF
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(editor->text(line + 1), newLine + QStringLiteral("\r\n"));
    int caretLine = 0, caretColumn = 0;
    editor->getCursorPosition(&caretLine, &caretColumn);
    QCOMPARE(caretLine, line + 1);
    QCOMPARE(caretColumn, newLine.size());
    window->Actions()->actScriptUndo->trigger();
    QCOMPARE(Text(editor), before);
}

void TestTextEditing::endKeyGoesToLastNonBlankFirst()
{
    QTemporaryDir dir;
    auto window = Open(dir, QStringLiteral("[Setup]\r\nAppName=x   \r\n"));
    QsciScintilla* editor = window->SynEditInno;
    editor->setCursorPosition(1, 0);
    const auto column = [editor] {
        int line = 0, index = 0;
        editor->getCursorPosition(&line, &index);
        return index;
    };
    QTest::keyClick(editor, Qt::Key_End);
    // "AppName=x   ": the first End stops after "x" at column 9, the second goes to the true end
    // at 12, and the third goes back to 9.
    QCOMPARE(column(), 9);
    QTest::keyClick(editor, Qt::Key_End);
    QCOMPARE(column(), 12);
    QTest::keyClick(editor, Qt::Key_End);
    QCOMPARE(column(), 9);
    editor->setCursorPosition(1, 0);
    QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
    // Shift+End from column 0 selects only up to the last non-blank.
    QCOMPARE(editor->selectedText(), QStringLiteral("AppName=x"));
}

void TestTextEditing::gotoLine_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("line");
    QTest::newRow("a line") << QStringLiteral("5") << 4;
    QTest::newRow("beyond the last line") << QStringLiteral("500") << 10;
    QTest::newRow("not a number") << QStringLiteral("five") << 1;
    // A null answer makes the dialog be rejected.
    QTest::newRow("cancelled") << QString() << 1;
}

void TestTextEditing::gotoLine()
{
    QFETCH(QString, answer);
    QFETCH(int, line);
    QTemporaryDir dir;
    auto window = Open(dir, kScript);
    QsciScintilla* editor = window->SynEditInno;
    editor->setCursorPosition(1, 3);
    QString proposed;
    QString title;
    WhenShown<QInputDialog>([&](QInputDialog* dialog) {
        proposed = dialog->textValue();
        title = dialog->windowTitle() + QLatin1Char('|') + dialog->labelText();
        if (answer.isNull()) {
            dialog->reject();
            return;
        }
        dialog->setTextValue(answer);
        dialog->accept();
    });
    QTest::keyClick(editor, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(title, QStringLiteral("Goto Line|Line number:"));
    // The dialog proposes the caret's line counted from 1.
    QCOMPARE(proposed, QStringLiteral("2"));
    int caretLine = 0, caretColumn = 0;
    editor->getCursorPosition(&caretLine, &caretColumn);
    QCOMPARE(caretLine, line);
    QCOMPARE(caretColumn, line == 10 ? 0 : 3); // the column is kept where the line has it

    // Run from elsewhere (the menu, with the section list focused): the keys go on to the text.
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->listInnoSections->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->listInnoSections));
    WhenShown<QInputDialog>([&](QInputDialog* dialog) {
        if (answer.isNull())
            dialog->reject();
        else
            dialog->accept();
    });
    window->Actions()->actGotoLine->trigger();
    // Made active again, since the modal dialog had taken the activation.
    QApplication::setActiveWindow(window.get()); // back from the dialog
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
}

// AppId expands constants, so its GUID opens with "{{" (one literal brace to the compiler);
// elsewhere the GUID is written in its plain form.
void TestTextEditing::insertGuidReplacesSelection_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("pattern");
    const QString guid = QStringLiteral("\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}");
    // Columns 6 to 9 select "old" after "AppId=".
    QTest::newRow("AppId value") << "AppId=old" << 6 << 9 << "^AppId=\\{" + guid + "$";
    // The key is matched without regard to case and blanks around "=" are allowed; the "{{" form
    // is still written.
    QTest::newRow("AppId with blanks, in another case") << "  appid = old" << 10 << 13 << "^  appid = \\{" + guid + "$";
    QTest::newRow("another directive") << "AppMutex=old" << 9 << 12 << "^AppMutex=" + guid + "$";
    QTest::newRow("a define") << "#define Guid old" << 13 << 16 << "^#define Guid " + guid + "$";
}

void TestTextEditing::insertGuidReplacesSelection()
{
    QFETCH(QString, line);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, pattern);
    QTemporaryDir dir;
    auto window = Open(dir, "[Setup]\r\n" + line + "\r\n");
    QsciScintilla* editor = window->SynEditInno;
    editor->setSelection(1, from, 1, to);
    // Ctrl+Shift+G inserts the GUID in place of the selection.
    QTest::keyClick(editor, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    // Read from the document, not the editor, so the edit has reached the script.
    const QString written = window->SelectedScript()->Script().at(1);
    QVERIFY2(QRegularExpression(pattern).match(written).hasMatch(), qPrintable(written));
    window->Actions()->actScriptUndo->trigger();
    // One undo restores the old value.
    QCOMPARE(window->SelectedScript()->Script().at(1), line);
}

void TestTextEditing::messageBoxCodeIsInserted_data()
{
    // Row in the dialog's embed list: 0 a plain call, 1 an if statement, 3 a case statement.
    QTest::addColumn<int>("embed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QList<int>>("caret");
    QTest::newRow("message only: the caret after it on an indented line")
        << 0 << QStringLiteral("procedure Ask;\nbegin\n  MsgBox('Save changes?'+#13#10, mbConfirmation, MB_YESNOCANCEL);\n  \nend;")
        << QList<int>{3, 2};
    QTest::newRow("if statement: the caret inside begin and end")
        << 1 << QStringLiteral("procedure Ask;\nbegin\n  if MsgBox('Save changes?'+#13#10, mbConfirmation, MB_YESNOCANCEL) = IDYES then \n"
                               "  begin\n    \n  end; \n  \nend;")
        << QList<int>{4, 4};
    QTest::newRow("case statement: the caret in the first result's branch")
        << 3 << QStringLiteral("procedure Ask;\nbegin\n  case MsgBox('Save changes?'+#13#10, mbConfirmation, MB_YESNOCANCEL) of \n"
                               "    IDYES: ;\n    IDNO: ;\n  end;\n  \nend;")
        << QList<int>{3, 11};
}

// Ctrl+D on the [Code] page: the dialog's code goes in at the caret with the line's indentation,
// as one undo step, and the caret goes where the code says.
void TestTextEditing::messageBoxCodeIsInserted()
{
    QFETCH(int, embed);
    QFETCH(QString, expected);
    QFETCH(QList<int>, caret);
    QTemporaryDir dir;
    auto window = Open(dir, QStringLiteral("[Code]\r\nprocedure Ask;\r\nbegin\r\n  \r\nend;\r\n"), TPageId::pageCode);
    QsciScintilla* editor = window->SynEditPascal;
    const QString original = Text(editor);
    editor->setCursorPosition(2, 2);
    WhenShown<TfrmExpertMsgBox>([&](TfrmExpertMsgBox* dialog) {
        QTest::keyClicks(dialog->Memo1, QStringLiteral("Save changes?"));
        dialog->lbEmbed->setCurrentRow(embed);
        // Index 3 gives mbConfirmation and button set 3 gives MB_YESNOCANCEL, as the expected code
        // shows.
        dialog->TypeButtons[3]->click();
        dialog->ButtonSets[3]->click();
        dialog->ResultBoxes[5]->click(); // Yes
        if (embed == 3)
            dialog->ResultBoxes[6]->click(); // No
        dialog->Button3->click();
    });
    QTest::keyClick(editor, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(Text(editor), expected);
    int line = 0, column = 0;
    editor->getCursorPosition(&line, &column);
    QCOMPARE((QList<int>{line, column}), caret);
    // The insertion marks the document as changed.
    QVERIFY(window->SelectedScript()->Changed());
    window->Actions()->actScriptUndo->trigger();
    QCOMPARE(Text(editor), original);
}

void TestTextEditing::ctrlWheelChangesFontSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expected");
    // 120 is one notch, one point per notch.
    QTest::newRow("away from the user: larger") << 9 << 120 << 10;
    QTest::newRow("towards the user: smaller") << 9 << -120 << 8;
    // At the limit of 20 the size stays, but it is still written to the settings.
    QTest::newRow("not above 20, still saved") << 20 << 120 << 20;
    QTest::newRow("not below 6") << 6 << -120 << 6;
    // Three events of 40 add up to one notch, 120, so the size still grows by one.
    QTest::newRow("a fine wheel's parts add up to one step") << 9 << 40 << 10;
}

void TestTextEditing::ctrlWheelChangesFontSize()
{
    QFETCH(int, size);
    QFETCH(int, delta);
    QFETCH(int, expected);
    fixture::WriteSettings(QStringLiteral("font_size=%1\r\n").arg(size));
    QTemporaryDir dir;
    auto window = Open(dir, kScript, TPageId::pageCode);
    QsciScintilla* code = window->SynEditPascal;
    QCOMPARE(FontSizeShown(code), size);
    const int parts = delta == 40 ? 3 : 1;
    for (int i = 0; i < parts; ++i)
        Wheel(code, delta, Qt::ControlModifier);
    QCOMPARE(FontSizeShown(code), expected);
    // The other editor follows, so the size is shared, not per editor.
    QCOMPARE(FontSizeShown(window->SynEditInno), expected);
    // A zoom of 0 shows the change went through the font size and not through Scintilla's zoom.
    QCOMPARE(code->SendScintilla(QsciScintilla::SCI_GETZOOM), 0L); // not the editor's own zoom
    QVERIFY2(SettingsText().contains(QStringLiteral("font_size=%1").arg(expected)), qPrintable(SettingsText()));

    // Without Ctrl the wheel scrolls.
    Wheel(code, 120, Qt::NoModifier);
    QCOMPARE(FontSizeShown(code), expected);
}

void TestTextEditing::ctrlChordsNeverType_data()
{
    QTest::addColumn<TPageId>("page");
    QTest::newRow("script editor") << TPageId::pageScript;
    QTest::newRow("[Code] editor") << TPageId::pageCode;
}

// Ctrl with a digit or a punctuation key runs its command or does nothing: the character it
// carries never reaches the text (where a later save would write it), also with Shift.
void TestTextEditing::ctrlChordsNeverType()
{
    QFETCH(TPageId, page);
    QTemporaryDir dir;
    auto window = Open(dir, kScript, page);
    QsciScintilla* editor = window->ActiveSynEdit();
    // The key chords need an active window with the editor focused.
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    editor->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
    editor->setCursorPosition(1, 3);
    const QString before = Text(editor);
    for (const char key : QByteArrayLiteral("0123456789,.;'-=[]`\\<>:\"!@#$%^&*()_+{}|~")) {
        // Stops at a zero byte, so only the listed characters are pressed.
        if (key == 0)
            break;
        for (const Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
            QTest::keyClick(editor, key, modifiers);
            // Each chord is checked on its own, so the failure names the key that typed.
            QVERIFY2(Text(editor) == before, qPrintable(QStringLiteral("Ctrl+%1 typed into the text").arg(QLatin1Char(key))));
        }
    }
    // The same keys without Ctrl type, and a chord of the editor's own still runs: Ctrl+Z takes
    // the typed character back.
    editor->setCursorPosition(1, 3);
    QTest::keyClick(editor, '0');
    QCOMPARE(Text(editor), QString(before).insert(before.indexOf(QLatin1Char('\n')) + 4, QLatin1Char('0')));
    // Ctrl+Z is the editor's own chord and must still undo.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Text(editor), before);
}

void TestTextEditing::preferencesReachTheEditors()
{
    fixture::WriteSettings(QStringLiteral("font_size=13\r\ntab_indent=3\r\ntabs_to_spaces=0\r\n"
                                          "[inno_editor]\r\nbackground=%1\r\nactive_line=255\r\n")
                               .arg(0x00F0E0D0));
    QTemporaryDir dir;
    auto window = Open(dir, QStringLiteral("[Code]\r\nbegin\r\nend;\r\n"), TPageId::pageCode);
    for (QsciScintilla* editor : {window->SynEditInno, window->SynEditPascal}) {
        QCOMPARE(FontSizeShown(editor), 13);
        QCOMPARE(editor->tabWidth(), 3);
        // tabs_to_spaces=0 makes indentation use tab characters.
        QVERIFY(editor->indentationsUseTabs());
        // Checked on style 0 and the caret line, straight through Scintilla, for both editors.
        QCOMPARE(editor->SendScintilla(QsciScintilla::SCI_STYLEGETBACK, 0UL), long(0x00F0E0D0));
        QCOMPARE(editor->SendScintilla(QsciScintilla::SCI_GETCARETLINEBACK), 255L);
    }
    // A typed tab stays a tab.
    QsciScintilla* code = window->SynEditPascal;
    code->setCursorPosition(1, 0);
    QTest::keyClick(code, Qt::Key_Tab);
    // The [Code] editor's last line has no line break, so text(1) ends at "end;".
    QCOMPARE(code->text(1), QStringLiteral("\tend;"));
}

// A font the system lacks is drawn in the family the system offers for it, the same in every
// style: bold and italic words do not fall back to other (proportional) families.
void TestTextEditing::missingFontGivesEveryStyleOneFamily()
{
    fixture::WriteSettings(QStringLiteral("font_name=No Such Corvane Font\r\n"));
    QTemporaryDir dir;
    auto window = Open(dir, QStringLiteral("[Setup]\r\nAppName=x\r\n[Code]\r\nbegin\r\nend;\r\n"));
    for (QsciScintilla* editor : {window->SynEditInno, window->SynEditPascal}) {
        QsciLexer* lexer = editor->lexer();
        const QString family = lexer->font(0).family();
        // The family drawn must be one the system has installed.
        QVERIFY2(QFontDatabase::families().contains(family), qPrintable(family));
        // Styles with an empty description are not used by the lexer and are skipped.
        for (int style = 1; style < 128; ++style)
            if (!lexer->description(style).isEmpty())
                QCOMPARE(lexer->font(style).family(), family);
    }
}

// The caret's place is told in characters, counted from the bytes on a plain ASCII line and one
// character at a time on others.
void TestTextEditing::statusBarCountsCharacters_data()
{
    QTest::addColumn<QString>("value");
    // "AppName=" is 8 characters, so after three letters the caret is at column 11, shown as 12
    // counting from 1.
    QTest::newRow("letters outside ASCII") << QStringLiteral("\u00c4\u00d6\u00dc");
    QTest::newRow("plain ASCII") << QStringLiteral("abc");
    // The emoji is one character (two UTF-16 units and more bytes), so the column is 12 as for
    // "abc".
    QTest::newRow("a character beyond the first plane") << QStringLiteral("ab\U0001F600");
}

void TestTextEditing::statusBarCountsCharacters()
{
    QFETCH(QString, value);
    QTemporaryDir dir;
    auto window = Open(dir, QStringLiteral("[Setup]\r\nAppName=") + value + QStringLiteral("\r\n"));
    QsciScintilla* editor = window->SynEditInno;
    auto* position = window->findChild<QLabel*>(QStringLiteral("StatusPanel0"));
    auto* modified = window->findChild<QLabel*>(QStringLiteral("StatusPanel1"));
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_End);
    QCOMPARE(position->text(), QStringLiteral("2:   12"));
    // The second panel is empty until the text changes.
    QCOMPARE(modified->text(), QString());
    QTest::keyClicks(editor, QStringLiteral("x"));
    // The status bar updates later, so QTRY waits for it.
    QTRY_COMPARE(position->text(), QStringLiteral("2:   13"));
    QCOMPARE(modified->text(), QStringLiteral("Modified"));
}

// Text typed into the [Code] editor reaches the document when the editor loses the focus.
void TestTextEditing::codeEditorEditReachesTheDocumentAtOnce()
{
    QTemporaryDir dir;
    auto window = Open(dir, kScript, TPageId::pageCode);
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QsciScintilla* code = window->SynEditPascal;
    code->setFocus();
    QTRY_VERIFY(code->hasFocus());
    code->setCursorPosition(1, 5);
    QTest::keyClicks(code, QStringLiteral(" // typed"));
    TInnoScript* script = window->SelectedScript();
    QCOMPARE(script->Script().at(5), QStringLiteral("begin // typed"));
    QCOMPARE(script->Script().at(6), QStringLiteral("    Log('x');"));
    QCoreApplication::processEvents();
    // The script editor shows the change once pending events have run.
    QCOMPARE(window->SynEditInno->text(5), QStringLiteral("begin // typed\r\n"));
}

// An include file's editor gets the preferences and the keys of the script editor: Enter in its
// own [Code] section indents, comments take "//".
void TestTextEditing::includeEditorBehavesLikeTheScriptEditor()
{
    fixture::WriteSettings(QStringLiteral("font_size=13\r\ntab_indent=3\r\n"));
    QTemporaryDir dir;
    QVERIFY(fixture::WriteFile(dir.filePath(QStringLiteral("inc.iss")),
                               "[Code]\r\nprocedure P;\r\nbegin\r\n    Log('x');\r\nend;\r\n"));
    auto window = Open(dir, QStringLiteral("#include \"inc.iss\"\r\n[Setup]\r\nAppName=x\r\n"));
    // The caret on the #include line tells the command which file to open.
    window->SynEditInno->setCursorPosition(0, 0);
    window->Actions()->actOpenIncludeFile->trigger();
    QCoreApplication::processEvents();
    QsciScintilla* include = window->ActiveSynEdit();
    // The include file gets its own editor, not the script editor.
    QVERIFY(include && include != window->SynEditInno);
    QCOMPARE(FontSizeShown(include), 13);
    QCOMPARE(include->tabWidth(), 3);
    QVERIFY(include->backspaceUnindents());

    include->setFocus();
    // Column 13 is the end of "    Log('x');" (4 blanks and 9 characters).
    include->setCursorPosition(3, 13);
    QTest::keyClick(include, Qt::Key_Return);
    // The new line copies the four-blank indent inside the include's [Code] section.
    QCOMPARE(include->text(4), QStringLiteral("    \r\n"));
    include->setSelection(0, 0, 1, 3);
    window->Actions()->actCommentUnComment->trigger();
    // Unlike the script editor, here the [Code] header also gets "//".
    QCOMPARE(include->text(0), QStringLiteral("//[Code]\r\n"));
    QCOMPARE(include->text(1), QStringLiteral("//procedure P;\r\n"));
}

// Cut, Copy, Paste and Select All act on the active editor; cut and paste are an undo step each
// and reach the document.
void TestTextEditing::clipboardCommandsInTheEditor()
{
    QTemporaryDir dir;
    auto window = Open(dir, QStringLiteral("[Setup]\r\nAppName=Demo\r\nAppVersion=1\r\n"));
    TMainActions& a = *window->Actions();
    QsciScintilla* editor = window->SynEditInno;
    TInnoScript* script = window->SelectedScript();
    // Columns 8 to 12 of "AppName=Demo" are "Demo".
    editor->setSelection(1, 8, 1, 12);
    QVERIFY(a.actCut->isEnabled());
    a.actCut->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Demo"));
    QCOMPARE(script->Script().at(1), QStringLiteral("AppName="));
    // Selects the "1" of "AppVersion=1" so paste replaces it.
    editor->setSelection(2, 11, 2, 12);
    QVERIFY(a.actPaste->isEnabled());
    a.actPaste->trigger();
    QCOMPARE(script->Script().at(2), QStringLiteral("AppVersion=Demo"));
    a.actScriptUndo->trigger();
    QCOMPARE(script->Script().at(2), QStringLiteral("AppVersion=1"));
    // The second undo takes back the cut, so each command was its own step.
    a.actScriptUndo->trigger();
    QCOMPARE(script->Script().at(1), QStringLiteral("AppName=Demo"));
    a.actSelectAll->trigger();
    QCOMPARE(editor->selectedText(), editor->text());
    a.actCopy->trigger();
    // Copy after Select All puts the whole editor text on the clipboard.
    QCOMPARE(QApplication::clipboard()->text(), editor->text());
}

QTEST_MAIN(TestTextEditing)
#include "test_text_editing.moc"
