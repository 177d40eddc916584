#pragma once

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QsciScintilla;
class TfrmMain;
class TSectionListView;

// Shared steps of the main window tests.
namespace fixture {

// The per-user data folder; in test mode, never the user's own.
QString DataFolder();
// Empties the data folder (call from init()).
void ClearDataFolder();
// Writes "settings.ini" with a [settings] section holding the given lines.
void WriteSettings(const QString& lines);
// Builds the main window and shows it; configure runs between the two.
std::unique_ptr<TfrmMain> StartWindow(const QStringList& arguments,
                                      const std::function<void(TfrmMain&)>& configure = {});
// The texts of a list row, from the first text column on.
QStringList RowTexts(TSectionListView* list, int row);
// Writes a file, creating its folder.
bool WriteFile(const QString& path, const QByteArray& bytes);
// A file's bytes; empty when it cannot be read.
QByteArray ReadFile(const QString& path);
// The bytes an editor holds, as they would be saved.
QByteArray EditorBytes(QsciScintilla* editor);

// Runs a command whose dialog of pages (the settings, the preferences) is answered by act, then
// OK (Button3) or Cancel (Button2). Returns the page the dialog showed, -1 when none was shown.
template <typename Dialog>
int RunPagedDialog(QAction* command, const std::function<void(Dialog&)>& act, bool ok)
{
    int page = -1;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        page = dialog->CurrentPage();
        if (act)
            act(*dialog);
        (ok ? dialog->Button3 : dialog->Button2)->click();
    });
    command->trigger();
    return page;
}

} // namespace fixture
