// The view preferences reach every editor, and the theme the whole window: the dark theme darkens
// the palette, the editors (text, background, the highlighter's default colours) and the panels,
// while the colours a user set in the highlighter files stay as chosen. Switching back to light
// takes it all back. The dark window is saved as a picture (CORVANE_SCREENSHOT names the file).
#include "WindowFixture.h"

#include "language/HighlightSchemes.h"
#include "language/ui/EditorHighlighting.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"
#include "preferences/ui/PreferencesForm.h"
#include "widgets/Scintilla.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using B = QsciScintillaBase;

const QByteArray kScript = "; A script\r\n[Setup]\r\nAppName=Demo\r\n\r\n[Files]\r\n"
                           "Source: \"a.txt\"; DestDir: \"{app}\"; Flags: ignoreversion\r\n[Code]\r\n"
                           "function InitializeSetup(): Boolean;\r\nbegin\r\n  Result := True; // always\r\nend;\r\n";

// Scintilla returns colours packed with red in the low byte, green in the next and blue in bits 16
// to 23, so a value of 0xFF0000 unpacks to QColor(0, 0, 255).
QColor styleFore(QsciScintilla* editor, int style)
{
    const long bgr = editor->SendScintilla(B::SCI_STYLEGETFORE, static_cast<unsigned long>(style));
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Unpacks the background in the same byte order as styleFore.
QColor styleBack(QsciScintilla* editor, int style)
{
    const long bgr = editor->SendScintilla(B::SCI_STYLEGETBACK, static_cast<unsigned long>(style));
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The style of the first byte of the first occurrence of text.
int styleOf(QsciScintilla* editor, const QByteArray& text)
{
    // Runs the lexer over the whole text, from 0 to the end (-1), so that the style read below is
    // the lexer's for the text being asked about.
    editor->SendScintilla(B::SCI_COLOURISE, 0UL, -1L);
    // Looks the text up in the editor's own bytes rather than in kScript, so the position is the
    // editor's byte offset.
    const int at = int(fixture::EditorBytes(editor).indexOf(text));
    return int(editor->SendScintilla(B::SCI_GETSTYLEAT, static_cast<unsigned long>(at)));
}

} // namespace

// Each test starts from an empty data folder and from the highlighter's light defaults, and
// cleanup goes back to the system theme, so a theme or colour set in one test does not carry over
// into the next.
class TestEditorView : public QObject {
    Q_OBJECT
private:
    // Lives as long as the test object, so the script path stays valid through every test; each
    // call to open writes script.iss afresh.
    QTemporaryDir FDir;

    // Returns nullptr when the script cannot be written; otherwise the window is given a fixed
    // size, and the pending events run before any check reads the window.
    std::unique_ptr<TfrmMain> open()
    {
        const QString path = FDir.filePath(QStringLiteral("script.iss"));
        if (!fixture::WriteFile(path, kScript))
            return nullptr;
        auto window = fixture::StartWindow({path});
        window->resize(1000, 640);
        QCoreApplication::processEvents();
        return window;
    }

    // QVERIFY returns only from this helper on failure, and the failure is still recorded against
    // the running test.
    static void writeView(const QByteArray& lines)
    {
        QVERIFY(fixture::WriteFile(fixture::DataFolder() + QStringLiteral("settings.ini"), "[view]\r\n" + lines));
    }

private Q_SLOTS:
    // Test mode sends QStandardPaths to test locations, so the user's real settings and data are
    // not read or written.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // The highlighter is one shared instance, so a dark background or colours loaded from a
        // highlighter file in an earlier test would otherwise still be in force.
        fixture::ClearDataFolder();
        TEditorHighlighting::Instance().SetDarkBackground(false);
        TEditorHighlighting::Instance().ResetToDefaults();
    }
    void cleanup() { theme::Apply(theme::TTheme::System); }

    void viewPreferencesReachTheEditors()
    {
        // Each key is set to the opposite of what the checks below treat as on or off, so a
        // preference that never reached the editors would fail them.
        writeView("folding=0\r\nword_wrap=1\r\nshow_whitespace=1\r\nshow_line_ends=1\r\nindentation_guides=0\r\n"
                  "brace_matching=0\r\n");
        auto window = open();
        // Both editors, the Inno one and the Pascal one, take the same view settings.
        for (QsciScintilla* editor : {window->SynEditInno, window->SynEditPascal}) {
            QCOMPARE(editor->folding(), QsciScintilla::NoFoldStyle);
            QCOMPARE(editor->wrapMode(), QsciScintilla::WrapWord);
            QCOMPARE(editor->whitespaceVisibility(), QsciScintilla::WsVisible);
            QVERIFY(editor->eolVisibility());
            QVERIFY(!editor->indentationGuides());
            QCOMPARE(editor->braceMatching(), QsciScintilla::NoBraceMatch);
        }
        // Turned back in the preferences window: every editor follows at once.
        fixture::RunPagedDialog<TfrmPreferences>(window->Actions()->actPreferences, [](TfrmPreferences& dialog) {
            // The dialog opens on the saved settings, so folding starts unchecked.
            QVERIFY(!dialog.cbFolding->isChecked());
            dialog.cbFolding->setChecked(true);
            dialog.cbWordWrap->setChecked(false);
        }, true);
        for (QsciScintilla* editor : {window->SynEditInno, window->SynEditPascal}) {
            // Turning folding on gives the boxed-tree style, and the editors change without a
            // restart.
            QCOMPARE(editor->folding(), QsciScintilla::BoxedTreeFoldStyle);
            QCOMPARE(editor->wrapMode(), QsciScintilla::WrapNone);
        }
        // The change is written back to settings.ini, not kept only in memory.
        QVERIFY(fixture::ReadFile(fixture::DataFolder() + QStringLiteral("settings.ini")).contains("folding=1"));
    }

    void darkThemeDarkensTheWindowAndKeepsTheUsersColours()
    {
        // The user's own colour for comments stays; the other defaults are lightened.
        QVERIFY(fixture::WriteFile(fixture::DataFolder() + QStringLiteral("highlight_inno.ini"),
                                   "[Comment]\r\nForeground=255\r\nBackground=536870911\r\nStyle=2\r\n"));
        // This must run after the file is written and before the window opens, so that the user's
        // colour is already in the shared highlighter.
        TEditorHighlighting::Instance().LoadHighlighterFiles();
        writeView("theme=Dark\r\n");
        auto window = open();
        QVERIFY(theme::IsDark());
        QsciScintilla* editor = window->SynEditInno;
        // QColor lightness runs from 0 to 255; the checks take under 80 as dark and above 180 as
        // light.
        QVERIFY(styleBack(editor, 0).lightness() < 80);
        QVERIFY(styleFore(editor, 0).lightness() > 180);
        QVERIFY(styleBack(editor, styleOf(editor, "AppName")).lightness() < 80);
        QVERIFY(styleFore(editor, styleOf(editor, "AppName")).lightness() >= 140); // blue by default
        QVERIFY(styleFore(editor, styleOf(editor, "[Setup]")).lightness() > 180);  // black by default
        QCOMPARE(styleFore(editor, styleOf(editor, "; A script")), QColor(0xFF, 0, 0));
        QVERIFY(styleBack(window->SynEditPascal, 0).lightness() < 80);
        QVERIFY(editor->SendScintilla(B::SCI_GETCARETLINEBACK) != 16049113); // not the pale blue
        // The panels are found by object name; the null test fails the check instead of reading
        // through a missing widget.
        auto* header = window->findChild<QWidget*>(QStringLiteral("pageHeader"));
        QVERIFY(header && header->palette().color(QPalette::Window).lightness() < 80);
        auto* bar = window->findChild<QWidget*>(QStringLiteral("pnlNavBar"));
        QVERIFY(bar && bar->palette().color(QPalette::Window).lightness() < 80);

        const QString shot = qEnvironmentVariable("CORVANE_SCREENSHOT");
        if (!shot.isEmpty())
            QVERIFY(window->grab().save(shot));

        // Light again, through the preferences window: everything follows without a restart.
        fixture::RunPagedDialog<TfrmPreferences>(window->Actions()->actPreferences, [](TfrmPreferences& dialog) {
            // The combo's item data holds the theme name, and the dialog shows the theme the
            // window was started with.
            QCOMPARE(dialog.cbTheme->currentData().toString(), QStringLiteral("Dark"));
            dialog.cbTheme->setCurrentIndex(dialog.cbTheme->findData(QStringLiteral("Light")));
        }, true);
        QVERIFY(!theme::IsDark());
        QVERIFY(styleBack(editor, 0).lightness() > 200);
        // Back on light, the default key colour is exactly blue again, not merely a lighter shade.
        QCOMPARE(styleFore(editor, styleOf(editor, "AppName")), QColor(0, 0, 0xFF));
        QCOMPARE(styleFore(editor, styleOf(editor, "; A script")), QColor(0xFF, 0, 0));
        QVERIFY(header->palette().color(QPalette::Window).lightness() > 200);
        QVERIFY(bar->palette().color(QPalette::Window).lightness() > 200);
        // Recolouring both ways leaves the script bytes unchanged.
        QCOMPARE(fixture::EditorBytes(editor), kScript);
    }
};

// Creates the QApplication and runs the private slots in order, with init and cleanup around each
// test.
QTEST_MAIN(TestEditorView)
#include "test_editor_view.moc"
