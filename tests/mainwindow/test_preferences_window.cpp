// The commands that open the preferences window, and what the main window takes over after OK:
// a highlighter colour reaches "highlight_inno.ini" and the open editors, the preferences reach
// "settings.ini" and the editors' look; Cancel changes neither.
#include "WindowFixture.h"

#include "language/HighlightSchemes.h"
#include "language/ui/ColorCodes.h"
#include "language/ui/EditorHighlighting.h"
#include "language/ui/ScriptLexer.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"
#include "platform/IniDocument.h"
#include "preferences/ui/ColorCodeButton.h"
#include "preferences/ui/PreferencesForm.h"
#include "widgets/Scintilla.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs a command whose preferences window is answered by act, then OK (or Cancel). Returns the page it
// showed, -1 when none was shown.
int RunPreferences(QAction* command, const std::function<void(TfrmPreferences&)>& act = {}, bool ok = true)
{
    return fixture::RunPagedDialog<TfrmPreferences>(command, act, ok);
}

void MakeCommentRed(TfrmPreferences& dialog)
{
    dialog.lbInnoElements->setCurrentRow(4); // Comment
    dialog.JvColorComboBox1->SetCode(ColorCode(0xFF, 0, 0));
    Q_EMIT dialog.JvColorComboBox1->Changed(ColorCode(0xFF, 0, 0));
}

QColor CommentColor(QsciScintilla* editor)
{
    return editor->lexer()->color(TScriptLexer::kFirstScriptStyle + InnoAttr::Comment);
}

} // namespace

class TestPreferencesWindow : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("WINEPREFIX", FDir.filePath(QStringLiteral("no-prefix")).toUtf8());
    }

    void init()
    {
        fixture::ClearDataFolder();
        TEditorHighlighting::Instance().ResetToDefaults();
    }

    void commandsOpenTheirPage_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("page");
        QTest::newRow("Preferences") << "actPreferences" << 0;
        QTest::newRow("Editor Options") << "actEditorOptions" << 1;
        QTest::newRow("script Syntax Highlighting") << "actScriptSyntaxHighlighting" << 2;
        QTest::newRow("[Code] Syntax Highlighting") << "actCodeSyntaxHighlighting" << 3;
        QTest::newRow("Configure Code Signing Tools") << "actConfigureCodeSigningTools" << 5;
    }
    void commandsOpenTheirPage()
    {
        QFETCH(QString, command);
        QFETCH(int, page);
        auto window = fixture::StartWindow({});
        auto* action = window->findChild<QAction*>(command);
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        QCOMPARE(RunPreferences(action, {}, false), page);
    }

    void highlighterColourReachesFileAndOpenEditor()
    {
        auto window = fixture::StartWindow({});
        const QColor before = CommentColor(window->SynEditInno);
        // Cancel: neither the file nor the editor changes.
        RunPreferences(window->Actions()->actScriptSyntaxHighlighting, MakeCommentRed, false);
        QVERIFY(!QFile::exists(fixture::DataFolder() + QStringLiteral("highlight_inno.ini")));
        QCOMPARE(CommentColor(window->SynEditInno), before);

        RunPreferences(window->Actions()->actScriptSyntaxHighlighting, MakeCommentRed);
        const TIniDocument ini = TIniDocument::FromFile(fixture::DataFolder() + QStringLiteral("highlight_inno.ini"));
        QCOMPARE(ini.Value(QStringLiteral("Comment"), QStringLiteral("Foreground")), QString::number(ColorCode(0xFF, 0, 0)));
        QCOMPARE(CommentColor(window->SynEditInno), QColor(Qt::red));
    }

    // OK with nothing changed writes no file and leaves every editor's colours as they were
    // ([Code] strings and keywords inside the script editor among them).
    void okWithoutChangesChangesNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Preferences") << "actPreferences";
        QTest::newRow("script Syntax Highlighting") << "actScriptSyntaxHighlighting";
        QTest::newRow("[Code] Syntax Highlighting") << "actCodeSyntaxHighlighting";
    }
    void okWithoutChangesChangesNothing()
    {
        QFETCH(QString, command);
        auto window = fixture::StartWindow({});
        const auto colours = [&window] {
            QList<QColor> result;
            for (QsciScintilla* editor : {window->SynEditInno, window->SynEditPascal})
                for (int style = 0; style < 64; ++style)
                    result.append(editor->lexer()->color(style));
            return result;
        };
        const QList<QColor> before = colours();
        const QString settings = fixture::DataFolder() + QStringLiteral("settings.ini");
        const QByteArray settingsBefore = fixture::ReadFile(settings);
        RunPreferences(window->findChild<QAction*>(command));
        QVERIFY(!QFile::exists(fixture::DataFolder() + QStringLiteral("highlight_inno.ini")));
        QVERIFY(!QFile::exists(fixture::DataFolder() + QStringLiteral("highlight_pas.ini")));
        QCOMPARE(fixture::ReadFile(settings), settingsBefore);
        QCOMPARE(colours(), before);
    }

    void preferencesOkSavesAndApplies()
    {
        auto window = fixture::StartWindow({});
        RunPreferences(window->Actions()->actPreferences, [](TfrmPreferences& dialog) {
            dialog.edtFontSize->setValue(15);
            dialog.edtListViewFontSize->setValue(11);
        });
        const TIniDocument ini = TIniDocument::FromFile(fixture::DataFolder() + QStringLiteral("settings.ini"));
        QCOMPARE(ini.Value(QStringLiteral("settings"), QStringLiteral("font_size")), QStringLiteral("15"));
        QCOMPARE(ini.Value(QStringLiteral("settings"), QStringLiteral("list_view_font_size")), QStringLiteral("11"));
        QCOMPARE(window->SynEditInno->lexer()->defaultFont().pointSize(), 15);
    }
};

QTEST_MAIN(TestPreferencesWindow)
#include "test_preferences_window.moc"
