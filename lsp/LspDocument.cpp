#include "lsp/LspDocument.h"

#include "checks/IncrementalChecker.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>

TLspDocument::TLspDocument(QString uri, const QString& text, int version, QString compilerDir)
    : FUri(std::move(uri))
    , FVersion(version)
    , FIncludes(FReferences, [this](const QString& file) -> std::optional<TIncludeFiles::TOpenText> {
        if (file != IndexFile())
            return std::nullopt;
        return TIncludeFiles::TOpenText{FLines.count(), [this](int line) { return FLines.at(line); }};
    })
    , FCompilerDir(std::move(compilerDir))
{
    const QUrl url(FUri);
    if (url.isLocalFile())
        FFileName = url.toLocalFile();
    FLines.setOnContentsChange([this](int first, int removed, int added) {
        FOutline.LinesChanged(first, removed, added);
        FReferences.LinesChanged(IndexFile(), first, removed, added);
        if (FChecker)
            FChecker->LinesChanged(first, removed, added);
        FIncludesDue = true;
    });
    SetText(text);
}

TLspDocument::~TLspDocument()
{
    FLines.setOnContentsChange({});
}

void TLspDocument::SetText(const QString& text)
{
    FLines.setText(text);
    FOutline.Reset(FLines.count());
    FReferences.Reset(IndexFile(), FLines.count());
    if (FChecker)
        FChecker->Reset(FLines.count());
    FIncludesDue = true;
}

void TLspDocument::Replace(TLspPosition start, TLspPosition end, const QString& text)
{
    const int count = FLines.count();
    const auto clampLine = [count](int line) { return std::clamp(line, 0, count); };
    if (end.line < start.line || (end.line == start.line && end.character < start.character))
        std::swap(start, end);
    start.line = clampLine(start.line);
    end.line = clampLine(end.line);
    // A position on the line after the last one stands at the end of the text.
    const auto offsetInLine = [&](const TLspPosition& at) {
        return at.line == count ? 0 : std::clamp(at.character, 0, int(FLines.at(at.line).size()));
    };
    // The touched lines with their breaks, and where the range starts and ends in them.
    QString touched;
    int startOffset = -1;
    int endOffset = -1;
    for (int line = start.line; line <= std::min(end.line, count - 1); ++line) {
        if (line == start.line)
            startOffset = int(touched.size()) + offsetInLine(start);
        if (line == end.line)
            endOffset = int(touched.size()) + offsetInLine(end);
        touched += FLines.at(line) + LineBreakText(FLines.lineBreakAt(line));
    }
    if (startOffset < 0)
        startOffset = int(touched.size());
    if (endOffset < 0)
        endOffset = int(touched.size());
    const QString replaced = touched.left(startOffset) + text + touched.mid(endOffset);
    const int removed = std::max(0, std::min(end.line, count - 1) - start.line + 1);
    FLines.replaceLines(start.line, removed, TScriptLines::splitLines(replaced));
}

QList<TOutlineSymbol> TLspDocument::Symbols()
{
    FOutline.Update([this](int line) { return FLines.at(line); });
    return FOutline.Symbols();
}

const TReferenceIndex& TLspDocument::References()
{
    FReferences.Update(IndexFile(), [this](int line) { return FLines.at(line); });
    if (FIncludesDue) {
        FIncludesDue = false;
        FIncludes.Follow(IndexFile(), FFileName.isEmpty() ? QString() : QFileInfo(FFileName).absolutePath(), FCompilerDir);
    }
    return FReferences;
}

TProblemList TLspDocument::Problems(const TLanguageCatalogue& catalogue)
{
    if (!FChecker || FCheckerCatalogue != &catalogue) {
        FChecker = std::make_unique<TIncrementalChecker>(catalogue, FFileName, FCompilerDir);
        FCheckerCatalogue = &catalogue;
        FChecker->Reset(FLines.count());
    }
    FChecker->Update([this](int line) { return FLines.at(line); });
    return FChecker->Problems();
}

void TLspDocument::ForgetFiles()
{
    if (FChecker)
        FChecker->Reset(FLines.count());
    // The include files the reference index read from the disk too.
    for (const QString& file : FIncludes.Files())
        FIncludes.Forget(file);
    FIncludesDue = true;
}
