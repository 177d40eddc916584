#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>

class TInnoScript;

// The compile log as the compile window shows it, without any widget: turns the compile thread's
// progress messages into log lines, the produced setup file, the first error's position and the
// completion block, and writes the script's log file. Shared by the compile window and the
// command line.
class TCompileLog : public QObject {
    Q_OBJECT
public:
    explicit TCompileLog(QObject* parent = nullptr) : QObject(parent) {}

    // One progress message, in the order the thread sent them.
    void HandleProgress(const QString& msg, int progress, int max);
    // Appends the completion block ("Compile finished: " ...) for a finished run.
    void AppendCompletion(const QDateTime& when = QDateTime::currentDateTime());

    const QStringList& Lines() const { return FLines; }
    bool ErrorFound() const { return FErrorFound; }
    bool Finished() const { return FFinished; }
    QString ExeFilename() const { return FExeFilename; }
    int ErrorLine() const { return FErrorLine; }
    int ErrorColumn() const { return FErrorColumn; }
    // The first line of the first error's message.
    QString ErrorText() const { return FErrorText; }
    // The file the error is in when it is not the script itself (an #include file); else empty.
    QString ErrorFile() const { return FErrorFile; }

    // Writes the log to the file named by the script's "LogFile" setting (one pair of surrounding
    // double quotes removed), appending when "LogFileOverwrite" is "false" in any letter case.
    // Returns the error box text on failure, an empty string otherwise (also when no file is named).
    QString WriteLogFile(const TInnoScript& script) const;
    // The log file a script names, as a host path (a relative name is taken from the script's
    // folder); empty when none.
    static QString LogFileOf(const TInnoScript& script);

Q_SIGNALS:
    void LinesAdded(const QStringList& lines);
    // A progress report; a position below 0 leaves the bar's position as it is.
    void ProgressChanged(int position, int maximum);
    void OutputFile(const QString& filename);
    void ErrorReported(int line, int column);
    // The "FINISHED" message arrived without an earlier error; the window adds the completion
    // block a second later.
    void RunFinished();

private:
    void Append(const QStringList& lines);

    QStringList FLines;
    bool FErrorFound = false;
    bool FFinished = false;
    QString FExeFilename;
    int FErrorLine = 0;
    int FErrorColumn = 0;
    QString FErrorText;
    QString FErrorFile;
};
