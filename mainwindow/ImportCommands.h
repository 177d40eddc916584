#pragma once

#include <QObject>
#include <QStringList>

class ICommandWindow;
class QWidget;
class TEntryBatch;

// Material brought into the script in bulk: files and folders dropped on the files page, registry
// export files dropped on the registry page or the script editor, an INI file as [INI] entries,
// several files at once. Each adds its entries to the document as one change and re-reads the
// page shown; what could not be read is named in one message, what was read stays.
class TImportCommands final : public QObject {
    Q_OBJECT
public:
    // scriptEditor: takes registry files dropped on it.
    TImportCommands(ICommandWindow& window, QWidget* scriptEditor);

    void DropFiles(const QStringList& paths);
    void DropRegistryFiles(const QStringList& paths);
    void ImportIniFile();
    void InsertFiles();
    // A host file path as the script's Source: relative to the script's folder when Use Relative
    // File Paths is on (and the script is saved), else the Windows path the compiler sees.
    QString SourceOf(const QString& hostPath) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddDirectory(const QString& folder, TEntryBatch& batch, QStringList& problems);
    void Finish(const QStringList& problems);
    // A path whose name holds a line break is left out of a drop or an insert, named in problems.
    static bool LeftOut(const QString& path, QStringList& problems);

    ICommandWindow& FWindow;
    QObject* FFilesTarget;
    QObject* FRegistryTarget;
    QObject* FEditorTarget;
};
