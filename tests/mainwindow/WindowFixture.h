#pragma once

#include <QStringList>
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

} // namespace fixture
