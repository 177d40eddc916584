// Highlighter attribute files: what is saved comes back, loading takes only the keys a section
// holds, saving keeps what else the file holds, and the data folder's two files reach the right
// highlighters.
#include "language/HighlightSchemes.h"
#include "platform/DataFolder.h"
#include "platform/IniDocument.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Truncate replaces whatever an earlier test left at the path. QVERIFY in this void helper returns
// only from the helper, so if the open fails the calling test goes on and reads a stale or absent
// file.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class TestHighlightAttributes : public QObject {
    Q_OBJECT
private:
    // One temporary folder serves every test, and it is removed with the object. Each test writes
    // its own file name in it, so no test reads another test's file.
    QTemporaryDir FDir;

private Q_SLOTS:
    // Runs once before any test.
    void initTestCase()
    {
        // Test mode makes QStandardPaths give test-only locations. It is switched on before the
        // data-folder paths are first used, so anything built on those locations points there.
        QStandardPaths::setTestModeEnabled(true);
        // Start with neither data-folder file present. The first half of
        // dataFolderFilesReachTheirHighlighters relies on the Inno file being absent, so the
        // script attributes keep their defaults.
        QFile::remove(platform::HighlightInnoFile());
        QFile::remove(platform::HighlightPasFile());
    }

    // Removes the two data-folder files that dataFolderFilesReachTheirHighlighters writes, so they
    // do not outlive the run.
    void cleanupTestCase()
    {
        QFile::remove(platform::HighlightInnoFile());
        QFile::remove(platform::HighlightPasFile());
    }

    // The file is loaded into the AfterConstruction defaults, not the MainWindow ones it was saved
    // from. Where the two default sets differ, loaded can only equal saved if every field is read
    // back from the file.
    void savedAttributesComeBack()
    {
        THighlightAttributes saved = InnoHighlightAttributes(TAttributeDefaults::MainWindow);
        saved[InnoAttr::Comment].Foreground = ColorCode(1, 2, 3);
        saved[InnoAttr::Comment].Background = static_cast<int>(0xFF000005u); // a system colour, negative
        saved[InnoAttr::Section].Style = fsBold | fsItalic | fsUnderline | fsStrikeOut;
        // kColorNone has to survive the round trip like any real colour.
        saved[InnoAttr::String].Foreground = kColorNone;
        const QString path = FDir.filePath(QStringLiteral("round.ini"));
        SaveHighlightAttributes(saved, path);

        THighlightAttributes loaded = InnoHighlightAttributes(TAttributeDefaults::AfterConstruction);
        LoadHighlightAttributes(loaded, path);
        QCOMPARE(loaded, saved);

        const TIniDocument ini = TIniDocument::FromFile(path);
        QCOMPARE(ini.Value(QStringLiteral("Comment"), QStringLiteral("Background")), QStringLiteral("-16777211"));
        // ColorCode(1, 2, 3) packs red into the low byte: 1 + 2*256 + 3*65536 = 197121.
        QCOMPARE(ini.Value(QStringLiteral("Comment"), QStringLiteral("Foreground")), QStringLiteral("197121"));
        // The four style flags sum to 15, so each takes its own bit (1, 2, 4, 8).
        QCOMPARE(ini.Value(QStringLiteral("Section"), QStringLiteral("Style")), QStringLiteral("15"));
        // Saving writes one section per attribute, including unchanged ones, and no other
        // sections.
        QCOMPARE(ini.SectionNames().size(), InnoAttr::Count);
    }

    // [comment] and foreground match Comment/Foreground regardless of case. Style=0x3 is read as
    // hex 3, which is bold plus italic. Foreground=red is not a number, so Number keeps its
    // colour. The empty [Section] changes nothing, and [Unknown] matches no attribute.
    void loadingTakesOnlyTheKeysASectionHolds()
    {
        const QString path = FDir.filePath(QStringLiteral("partial.ini"));
        writeFile(path, "[comment]\nforeground=255\n"
                        "[Number]\nStyle=0x3\nForeground=red\n"
                        "[Section]\n"
                        "[Unknown]\nForeground=1\n");
        const THighlightAttributes before = InnoHighlightAttributes(TAttributeDefaults::MainWindow);
        // Only the two fields the file sets correctly differ from the starting values.
        THighlightAttributes expected = before;
        expected[InnoAttr::Comment].Foreground = 255;
        expected[InnoAttr::Number].Style = fsBold | fsItalic;
        THighlightAttributes loaded = before;
        LoadHighlightAttributes(loaded, path);
        QCOMPARE(loaded, expected);
    }

    // The existing [settings] section and the Extra key inside [Comment] must survive a save.
    // Comment's Foreground=1 is overwritten.
    void savingKeepsTheFilesOtherSections()
    {
        const QString path = FDir.filePath(QStringLiteral("export.ini"));
        writeFile(path, "[settings]\nfont_size=12\n[Comment]\nForeground=1\nExtra=x\n");
        SaveHighlightAttributes(CodeHighlightAttributes(TAttributeDefaults::MainWindow), path);
        const TIniDocument ini = TIniDocument::FromFile(path);
        QCOMPARE(ini.Value(QStringLiteral("settings"), QStringLiteral("font_size")), QStringLiteral("12"));
        QCOMPARE(ini.Value(QStringLiteral("Comment"), QStringLiteral("Extra")), QStringLiteral("x"));
        // The code highlighter's comment colour is ColorCode(0x80, 0x80, 0) = 128 + 128*256 =
        // 32896.
        QCOMPARE(ini.ReadInteger(QStringLiteral("Comment"), QStringLiteral("Foreground"), 0), ColorCode(0x80, 0x80, 0));
        // Section names can contain a blank, as "Event function" shows.
        QVERIFY(ini.HasSection(QStringLiteral("Event function")));
    }

    void aMissingFileChangesNothing()
    {
        THighlightAttributes attributes = PascalHighlightAttributes();
        // A path with no file behind it leaves every attribute untouched and raises nothing.
        LoadHighlightAttributes(attributes, FDir.filePath(QStringLiteral("none.ini")));
        QCOMPARE(attributes, PascalHighlightAttributes());
    }

    // The Pascal file colours both [Code] highlighters; its "Directive" is the one attribute the
    // code highlighter uses for compiler and preprocessor directives alike.
    void dataFolderFilesReachTheirHighlighters()
    {
        writeFile(platform::HighlightPasFile(), "[Directive]\nForeground=7\n[Reserved Word]\nStyle=4\n");
        THighlightAttributes script = InnoHighlightAttributes(TAttributeDefaults::MainWindow);
        THighlightAttributes code = CodeHighlightAttributes(TAttributeDefaults::MainWindow);
        THighlightAttributes pascal = PascalHighlightAttributes();
        LoadHighlighterFiles(script, code, pascal);
        // Only the Pascal file exists at this point, so the script attributes must stay at their
        // defaults.
        QCOMPARE(script, InnoHighlightAttributes(TAttributeDefaults::MainWindow));
        QCOMPARE(code[PascalAttr::Directive].Foreground, 7);
        // Preprocessor tokens in the code highlighter map to the same attribute as Directive, so
        // they take the colour 7 as well.
        QCOMPARE(code[PascalAttributeOf(TPascalTokenKind::Preprocessor)].Foreground, 7);
        QCOMPARE(pascal[PascalAttr::Directive].Foreground, 7);
        QCOMPARE(code[PascalAttr::ReservedWord].Style, int(fsUnderline));
        QCOMPARE(pascal[PascalAttr::ReservedWord].Style, int(fsUnderline));

        // The attributes are loaded again without a reset, so the values from the first call carry
        // over.
        writeFile(platform::HighlightInnoFile(), "[Directive]\nForeground=9\n");
        LoadHighlighterFiles(script, code, pascal);
        // The Inno file's [Directive] colour lands on the script attribute used for constant
        // tokens.
        QCOMPARE(script[InnoAttributeOf(TInnoTokenKind::tkConstant)].Foreground, 9);
        // The Inno file does not reach the code highlighter, which keeps the Pascal file's 7.
        QCOMPARE(code[PascalAttr::Directive].Foreground, 7);
    }
};

// No QApplication is created, since these tests use neither widgets nor an event loop.
QTEST_APPLESS_MAIN(TestHighlightAttributes)
#include "test_highlight_attributes.moc"
