// The Outline pane in the window: View > Outline shows it, its rows follow what is typed, a click
// goes to the symbol on the page that shows it, and the filter keeps what matches.
#include "WindowFixture.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/OutlinePane.h"
#include "mainwindow/PageTable.h"
#include "model/InnoScript.h"
#include "widgets/Scintilla.h"

#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace fixture;

namespace {

const QByteArray kScript = "[Setup]\r\n"
                           "AppName=x\r\n"
                           "[Files]\r\n"
                           "Source: \"a.txt\"; DestDir: \"{app}\"\r\n"
                           "[Code]\r\n"
                           "var Count: Integer;\r\n"
                           "procedure Work;\r\n"
                           "begin\r\n"
                           "end;\r\n";

// The rows as "name" with children indented, the hidden ones left out.
QStringList Rows(QTreeWidget* tree)
{
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* section = tree->topLevelItem(i);
        if (section->isHidden())
            continue;
        rows.append(section->text(0));
        for (int j = 0; j < section->childCount(); ++j)
            if (!section->child(j)->isHidden())
                rows.append(QStringLiteral("  ") + section->child(j)->text(0));
    }
    return rows;
}

QTreeWidgetItem* Row(QTreeWidget* tree, const QString& name)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

void Click(QTreeWidget* tree, QTreeWidgetItem* item)
{
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    QCoreApplication::processEvents(); // the window goes there on its next turn
}

int CaretLine(QsciScintilla* editor)
{
    int line = 0;
    int column = 0;
    editor->getCursorPosition(&line, &column);
    return line;
}

} // namespace

class TestOutlinePane : public QObject {
    Q_OBJECT

    QTemporaryDir FTemp;

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { ClearDataFolder(); }

    void showsFollowsAndGoesThere()
    {
        const QString file = FTemp.filePath(QStringLiteral("outline.iss"));
        QVERIFY(WriteFile(file, kScript));
        auto window = StartWindow({file});
        auto* dock = window->findChild<QDockWidget*>(QStringLiteral("OutlineDock"));
        QVERIFY(dock && dock->isHidden());
        auto* view = window->menuBar()->findChild<QMenu*>(QStringLiteral("menuView"));
        QVERIFY(view);
        view->actions().first()->trigger();
        QVERIFY(dock->isVisible());
        auto* tree = dock->findChild<QTreeWidget*>(QStringLiteral("OutlineTree"));
        QCOMPARE(Rows(tree), (QStringList{QStringLiteral("[Setup]"), QStringLiteral("  AppName"), QStringLiteral("[Files]"),
                                          QStringLiteral("  a.txt"), QStringLiteral("[Code]"), QStringLiteral("  Count"),
                                          QStringLiteral("  Work")}));

        // An entry opens on the script page at its line.
        window->SelectPage(TPageId::pageCode);
        Click(tree, Row(tree, QStringLiteral("a.txt")));
        QCOMPARE(window->ActivePage(), TPageId::pageScript);
        QCOMPARE(CaretLine(window->SynEditInno), 3);

        // What is typed reaches the rows, in place: the section stays as it was.
        QsciScintilla* editor = window->SynEditInno;
        editor->setFocus();
        editor->setCursorPosition(3, 9);
        QTest::keyClicks(editor, QStringLiteral("b"));
        QTRY_VERIFY(Row(tree, QStringLiteral("ba.txt")));
        QCOMPARE(window->SelectedScript()->Script().at(3), QStringLiteral("Source: \"ba.txt\"; DestDir: \"{app}\""));

        // A [Code] routine opens on the [Code] page, on its declaration.
        Click(tree, Row(tree, QStringLiteral("Work")));
        QCOMPARE(window->ActivePage(), TPageId::pageCode);
        QCOMPARE(window->SynEditPascal->text(CaretLine(window->SynEditPascal)).trimmed(), QStringLiteral("procedure Work;"));

        // The filter keeps the matching symbols and their section.
        auto* filter = dock->findChild<QLineEdit*>(QStringLiteral("OutlineFilter"));
        filter->setText(QStringLiteral("wor"));
        QCOMPARE(Rows(tree), (QStringList{QStringLiteral("[Code]"), QStringLiteral("  Work")}));
        filter->clear();
        QCOMPARE(Rows(tree).size(), 7);

        // A new section typed at the end shows up.
        window->SelectPage(TPageId::pageScript);
        editor->setFocus();
        editor->setCursorPosition(editor->lines() - 1, 0);
        QTest::keyClicks(editor, QStringLiteral("[Dirs]"));
        QTRY_VERIFY(Row(tree, QStringLiteral("[Dirs]")));
    }
};

QTEST_MAIN(TestOutlinePane)
#include "test_outline_pane.moc"
