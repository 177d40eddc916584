#pragma once

// A window over a script written to a temporary folder, one of its list pages chosen, and the
// helpers that answer the edit dialog a command opens.
#include "WindowFixture.h"

#include "editors/BaseEdit.h"
#include "editors/KvLookupCombo.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/SectionListView.h"
#include "model/InnoScript.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace fixture {

struct DialogWindow {
    explicit DialogWindow(const QByteArray& text, TPageId page = TPageId::pageFiles)
    {
        path = dir.filePath(QStringLiteral("dialogs.iss"));
        if (!WriteFile(path, text))
            qFatal("cannot write the script");
        window = StartWindow({path});
        ShowPage(page);
    }
    void ShowPage(TPageId page)
    {
        window->SelectNavigationEntry(window->NavigationEntry(page));
        QCoreApplication::processEvents();
        list = window->ActivePageList();
    }
    void Select(const QList<int>& rows)
    {
        list->clearSelection();
        for (int row : rows)
            list->selectionModel()->select(list->model()->index(row, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list->SetFocusedRow(rows.isEmpty() ? -1 : rows.first());
        window->UpdateCommandStates();
    }
    QStringList Lines() const { return window->SelectedScript()->Script().toStringList(); }
    // The line offset lines after the first that is exactly line; empty when no line is.
    QString LineAfter(const QString& line, int offset = 1) const
    {
        const QStringList lines = Lines();
        const qsizetype at = lines.indexOf(line);
        return at < 0 ? QString() : lines.value(at + offset);
    }
    // The first line that starts with prefix; empty when none does.
    QString LineOf(const QString& prefix) const
    {
        for (const QString& line : Lines())
            if (line.startsWith(prefix))
                return line;
        return {};
    }
    TMainActions& Actions() const { return *window->Actions(); }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<TfrmMain> window;
    TSectionListView* list = nullptr;
};

// Runs act on the dialog that trigger opens; a dialog act leaves open is cancelled. False when
// no dialog of that kind opened (any other is closed, so the test goes on).
template <typename Dialog>
bool OnDialog(const std::function<void()>& trigger, const std::function<void(Dialog&)>& act)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<Dialog*>(modal);
        if (!dialog) {
            if (modal)
                modal->close();
            return;
        }
        seen = true;
        act(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    trigger();
    return seen;
}

inline void Ok(TfrmBaseEdit& dialog)
{
    dialog.Button2->click();
}

// Opens the dialog of a new entry through its command on that page, fills it in and presses OK,
// which must close it.
template <typename Dialog>
void AddEntry(DialogWindow& w, TPageId page, QAction* command, const std::function<void(Dialog&)>& fill)
{
    w.ShowPage(page);
    QVERIFY(OnDialog<Dialog>([command] { command->trigger(); }, [&fill](Dialog& d) {
        fill(d);
        d.Button2->click();
        QVERIFY2(!d.isVisible(), "the dialog refused its input");
    }));
}

// The item of a lookup list, as the user picks it from the drop-down.
inline void PickItem(TKvLookupCombo* combo, const QString& text)
{
    Q_EMIT combo->OnDropDown();
    for (int i = 0; i < combo->Items().size(); ++i)
        if (combo->Items().at(i).text == text)
            combo->SetItemIndex(i);
    QCOMPARE(combo->text(), text);
}

} // namespace fixture
