#include "model/SearchScope.h"

#include "language/IncludeFile.h"
#include "model/IncludeDocument.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"
#include "model/TextSearch.h"
#include "platform/CorvaneError.h"
#include "platform/TextFileCodec.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// Enough of a file's start to tell text from binary data, as opening an include looks.
constexpr qsizetype kHeadSize = 4096;

// Calls lineFound(index, view) for each line of a text, split as the document splits it: at
// CR LF, CR and LF; a final break makes no empty line.
template <typename F>
void ForEachLine(QStringView text, F lineFound)
{
    int index = 0;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lineFound(index++, text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        lineFound(index, text.mid(start));
}

// The session's open document of the file: the script's or an open include's.
const TInnoScript* OpenDocument(const TScriptSession& session, const QString& file)
{
    const TInnoScript& script = session.Document();
    if (!script.Filename().isEmpty() && QFileInfo(script.Filename()) == QFileInfo(file))
        return &script;
    for (int i = 0; i < session.IncludeCount(); ++i)
        if (QFileInfo(session.Include(i)->Filename()) == QFileInfo(file))
            return &session.Include(i)->Document();
    return nullptr;
}

QString Unquoted(QString path)
{
    if (path.startsWith(QLatin1Char('"')))
        path.remove(0, 1);
    if (path.endsWith(QLatin1Char('"')))
        path.chop(1);
    return path;
}

class TIncludeWalk {
public:
    TIncludeWalk(const TScriptSession& session, const QString& compilerDir)
        : FSession(session)
        , FCompilerDir(compilerDir)
        , FScriptFile(session.Document().Filename())
    {
    }

    QList<TSearchSource> Run()
    {
        if (QFileInfo(FScriptFile).isFile())
            FSeen.insert(QFileInfo(FScriptFile).canonicalFilePath());
        TSearchSource script{FScriptFile, &FSession.Document(), {}, {}};
        Visit(script, {FSession.Document().ScriptFolder()});
        return FSources;
    }

private:
    // folders: where the file's own #include lines are looked for, its own folder first.
    void Visit(TSearchSource source, const QStringList& folders)
    {
        QStringList includeLines;
        if (!source.problem.isEmpty()) {
            FSources.append(source);
            return;
        }
        if (source.document) {
            const TScriptLines& lines = source.document->Script();
            for (int i = 0; i < lines.count(); ++i)
                if (IsIncludeCandidate(lines.at(i)))
                    includeLines.append(lines.at(i));
        } else {
            // Kept for the search, which then reads the file no second time.
            try {
                source.text = platform::ReadTextFile(source.file);
            } catch (const ECorvaneError&) {
                // said when the file is searched
            }
            ForEachLine(source.text, [&includeLines](int, QStringView line) {
                if (IsIncludeCandidate(line))
                    includeLines.append(line.toString());
            });
        }
        FSources.append(source);
        for (const QString& line : includeLines) {
            const QString file = Resolve(line, folders, source.file);
            if (file.isEmpty())
                continue;
            const QString key = QFileInfo(file).isFile() ? QFileInfo(file).canonicalFilePath() : file;
            if (FSeen.contains(key))
                continue;
            FSeen.insert(key);
            TSearchSource include{file, nullptr, {}, {}};
            if (!QFileInfo(file).isFile())
                include.problem = QStringLiteral("The #include file is missing: %1").arg(IncludeArgumentOfLine(line));
            else
                include.document = OpenDocument(FSession, file);
            Visit(include, QStringList{QFileInfo(file).absolutePath()} + folders);
        }
    }

    static bool IsIncludeCandidate(QStringView line)
    {
        return !IncludeArgumentOfLine(line).isNull();
    }

    // Where the preprocessor finds it; a computed argument is evaluated beside the file that
    // names it, else beside the script (where {#SourcePath} points too).
    QString Resolve(const QString& line, const QStringList& folders, const QString& namingFile) const
    {
        const QString found = FindIncludeFile(IncludeArgumentOfLine(line), {folders, FCompilerDir});
        if (!found.isEmpty())
            return found;
        QString path = Unquoted(IncludeFileOfLine(line, namingFile, FCompilerDir));
        if (!QFileInfo(path).isFile() && namingFile != FScriptFile) {
            const QString fromScript = Unquoted(IncludeFileOfLine(line, FScriptFile, FCompilerDir));
            if (QFileInfo(fromScript).isFile())
                path = fromScript;
        }
        return QFileInfo(path).isFile() ? QFileInfo(path).absoluteFilePath() : path;
    }

    const TScriptSession& FSession;
    QString FCompilerDir;
    QString FScriptFile;
    QSet<QString> FSeen;
    QList<TSearchSource> FSources;
};

} // namespace

QList<TSearchSource> ScriptSources(const TScriptSession& session, const QString& compilerDir)
{
    return TIncludeWalk(session, compilerDir).Run();
}

QList<TSearchSource> FolderSources(const TScriptSession& session, const QString& folder, const QString& patterns,
                                   bool subfolders)
{
    QStringList filters;
    for (const QString& pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!pattern.trimmed().isEmpty())
            filters.append(pattern.trimmed());
    if (filters.isEmpty())
        filters.append(QStringLiteral("*"));
    QStringList files;
    QDirIterator it(folder, filters, QDir::Files | QDir::Readable | QDir::Hidden | QDir::NoDotAndDotDot,
                    subfolders ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext())
        files.append(it.next());
    std::sort(files.begin(), files.end());
    QList<TSearchSource> sources;
    for (const QString& file : files)
        sources.append({QFileInfo(file).absoluteFilePath(), OpenDocument(session, file), {}, {}});
    return sources;
}

QList<TFileMatches> SearchSources(const QList<TSearchSource>& sources, const TTextSearch& search)
{
    QList<TFileMatches> result;
    for (const TSearchSource& source : sources) {
        TFileMatches found{source.file, {}, source.problem};
        if (!source.problem.isEmpty()) {
            result.append(found);
            continue;
        }
        // The text of the lines that hold matches is kept with them.
        const auto searchLine = [&](int index, QStringView line) {
            const qsizetype before = found.matches.size();
            search.FindInLine(line, index, found.matches);
            if (found.matches.size() > before) {
                const QString text = line.toString();
                for (qsizetype m = before; m < found.matches.size(); ++m)
                    found.matches[m].lineText = text;
            }
        };
        if (source.document) {
            const TScriptLines& lines = source.document->Script();
            for (int i = 0; i < lines.count(); ++i)
                searchLine(i, lines.at(i));
        } else if (!source.text.isNull()) {
            ForEachLine(source.text, searchLine);
        } else {
            try {
                const QByteArray bytes = platform::ReadFileBytes(source.file);
                // A folder may hold other files than scripts: what is no text is passed over.
                if (platform::LooksBinary(QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), kHeadSize))))
                    continue;
                QString text;
                TTextFormat format;
                platform::DecodeTextFile(bytes, text, format);
                ForEachLine(text, searchLine);
            } catch (const ECorvaneError& error) {
                found.problem = error.message();
            }
        }
        if (!found.matches.isEmpty() || !found.problem.isEmpty())
            result.append(found);
    }
    return result;
}
