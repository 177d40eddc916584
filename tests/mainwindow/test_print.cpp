// Printing to a PDF file: the whole script over as many pages as its lines need, or the lines
// the selection touches; with line numbers, in the highlighter's colours on white paper also
// while the window is dark.
#include "WindowFixture.h"
#include "tests/Corpus.h"

#include "language/ui/EditorHighlighting.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PrintCommand.h"
#include "widgets/Scintilla.h"

#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciprinter.h>
#undef signals
#undef slots

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs a poppler tool; its standard output.
QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PageCount(const QString& pdf)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Run(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString PageText(const QString& pdf, int first, int last)
{
    return Run(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(first), QStringLiteral("-l"),
                QString::number(last), pdf, QStringLiteral("-")});
}

bool Print(QsciScintilla* editor, const QString& pdf, bool selection)
{
    QsciPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    return PrintEditorText(editor, printer, selection);
}

} // namespace

class TestPrint : public QObject {
    Q_OBJECT
private:
    QTemporaryDir FDir;

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(), "poppler-utils (scripts/setup)");
    }
    void init() { fixture::ClearDataFolder(); }
    void cleanup() { TEditorHighlighting::Instance().SetDarkBackground(false); }

    // Every line of a long corpus script is printed, in order, each page full but the last, with
    // its line number in front.
    void wholeScript()
    {
        const QString path = CorpusFolder() + QStringLiteral("/winscp__winscpsetup.iss");
        auto window = fixture::StartWindow({path});
        QsciScintilla* editor = window->SynEditInno;
        const int lines = editor->lines();
        QVERIFY(lines > 2000);
        const QString pdf = FDir.filePath(QStringLiteral("whole.pdf"));
        QVERIFY(Print(editor, pdf, false));
        const int pages = PageCount(pdf);
        // A4 at this font holds some 60 to 90 lines; long lines wrap onto more.
        QVERIFY2(pages >= lines / 90 && pages <= lines / 30, qPrintable(QString::number(pages)));
        const QString first = PageText(pdf, 1, 1);
        const QString last = PageText(pdf, pages, pages);
        QVERIFY2(first.contains(QRegularExpression(QStringLiteral("^\\s*1\\s+") + QRegularExpression::escape(editor->text(0).trimmed().left(20)),
                                                   QRegularExpression::MultilineOption)),
                 qPrintable(first.left(300)));
        // The last line that holds text, with its number.
        int lastLine = lines - 1;
        while (editor->text(lastLine).trimmed().isEmpty())
            --lastLine;
        QVERIFY2(last.contains(QRegularExpression(QStringLiteral("^\\s*%1\\s+").arg(lastLine + 1)
                                                  + QRegularExpression::escape(editor->text(lastLine).trimmed().left(20)),
                                                  QRegularExpression::MultilineOption)),
                 qPrintable(last.right(300)));
        // The pages before the last are full: no page is printed empty.
        QVERIFY(!PageText(pdf, pages - 1, pages - 1).trimmed().isEmpty());
    }

    // The lines the selection touches (not the one it ends at the start of), on one page.
    void selection()
    {
        QByteArray script = "[Setup]\r\nAppName=Demo\r\n";
        for (int i = 0; i < 200; ++i)
            script += "; line " + QByteArray::number(i + 3) + "\r\n";
        const QString path = FDir.filePath(QStringLiteral("selection.iss"));
        QVERIFY(fixture::WriteFile(path, script));
        auto window = fixture::StartWindow({path});
        QsciScintilla* editor = window->SynEditInno;
        editor->setSelection(99, 3, 102, 0); // lines 100 to 102, ending at the start of 103
        const QString pdf = FDir.filePath(QStringLiteral("selection.pdf"));
        QVERIFY(Print(editor, pdf, true));
        QCOMPARE(PageCount(pdf), 1);
        const QStringList printed = PageText(pdf, 1, 1).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList texts;
        for (const QString& line : printed)
            if (!line.trimmed().isEmpty())
                texts.append(line.simplified());
        QCOMPARE(texts.join(QLatin1Char('|')), QStringLiteral("100 ; line 100|101 ; line 101|102 ; line 102"));
    }

    // On a dark window the page is still white, with dark text and coloured words.
    void lightColoursWhenDark()
    {
        const QString path = FDir.filePath(QStringLiteral("colours.iss"));
        QVERIFY(fixture::WriteFile(path, "[Setup]\r\nAppName=Demo\r\n; a comment\r\n[Files]\r\n"
                                         "Source: \"a.txt\"; DestDir: \"{app}\"; Flags: ignoreversion\r\n"));
        auto window = fixture::StartWindow({path});
        TEditorHighlighting::Instance().SetDarkBackground(true);
        const QString pdf = FDir.filePath(QStringLiteral("dark.pdf"));
        QVERIFY(Print(window->SynEditInno, pdf, false));
        QVERIFY(TEditorHighlighting::Instance().DarkBackground()); // the window stays dark
        const QString png = FDir.filePath(QStringLiteral("page"));
        Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, png});
        const QImage page(png + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        int white = 0;
        int dark = 0;
        int coloured = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                if (c.lightness() > 240)
                    ++white;
                else if (c.hslSaturation() > 80 && c.lightness() < 200)
                    ++coloured;
                else if (c.lightness() < 100)
                    ++dark;
            }
        const int all = page.width() * page.height();
        QVERIFY2(white > all * 9 / 10, qPrintable(QStringLiteral("%1 of %2 white").arg(white).arg(all)));
        QVERIFY2(dark > 20, qPrintable(QString::number(dark)));
        QVERIFY2(coloured > 20, qPrintable(QString::number(coloured)));
    }
};

QTEST_MAIN(TestPrint)
#include "test_print.moc"
