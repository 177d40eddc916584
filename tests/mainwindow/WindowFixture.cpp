#include "WindowFixture.h"

#include "editors/InnoBaseForm.h"
#include "mainwindow/MainWindow.h"
#include "widgets/Scintilla.h"
#include "preferences/InnoPreferences.h"
#include "mainwindow/SectionListView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace fixture {

QString DataFolder()
{
    return TfrmInnoBase::CommonAppData();
}

void ClearDataFolder()
{
    if (!DataFolder().contains(QLatin1String(".qttest")))
        qFatal("Not a test data folder: %s", qPrintable(DataFolder())); // never the user's own
    QDir(DataFolder()).removeRecursively();
    QDir().mkpath(DataFolder());
}

void WriteSettings(const QString& lines)
{
    if (!WriteFile(DataFolder() + QStringLiteral("settings.ini"), ("[settings]\r\n" + lines).toUtf8()))
        qFatal("Cannot write settings.ini");
}

std::unique_ptr<TfrmMain> StartWindow(const QStringList& arguments, const std::function<void(TfrmMain&)>& configure)
{
    auto window = std::make_unique<TfrmMain>(arguments, std::make_unique<TInnoPreferences>());
    if (configure)
        configure(*window);
    window->show();
    // Queued requests (start-up section, command states, page menus) run here.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return window;
}

QStringList RowTexts(TSectionListView* list, int row)
{
    QStringList texts;
    for (int column = 1; column < list->model()->columnCount(); ++column)
        texts.append(list->model()->index(row, column).data().toString());
    return texts;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray EditorBytes(QsciScintilla* editor)
{
    const auto* bytes = reinterpret_cast<const char*>(editor->SendScintilla(QsciScintilla::SCI_GETCHARACTERPOINTER));
    return QByteArray(bytes, editor->SendScintilla(QsciScintilla::SCI_GETLENGTH));
}

} // namespace fixture
