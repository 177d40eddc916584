#include "model/IncludeDocument.h"

#include "model/InnoScript.h"
#include "platform/CorvaneError.h"
#include "platform/TextFileCodec.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Enough of the file's start to tell text from binary data.
constexpr qint64 kHeadSize = 4096;

void RefuseBinary(const QString& file)
{
    // Opening a named pipe would wait for a writer; loading refuses what is not a regular file.
    if (!QFileInfo(file).isFile())
        return;
    QFile head(file);
    if (head.open(QIODevice::ReadOnly) && platform::LooksBinary(head.read(kHeadSize)))
        throw ECorvaneError(QStringLiteral("Cannot open file \"%1\". It holds binary data, not text.").arg(file));
}

} // namespace

TIncludeDocument::TIncludeDocument() : FDocument(std::make_unique<TInnoScript>()) {}

TIncludeDocument::~TIncludeDocument() = default;

void TIncludeDocument::Load(const QString& file)
{
    RefuseBinary(file);
    FDocument->LoadFromFile(file);
    FFilename = file;
}

QString TIncludeDocument::LoadProblem() const
{
    return FDocument->LoadProblem();
}

bool TIncludeDocument::Changed() const
{
    return FDocument->Changed();
}

void TIncludeDocument::SetChanged(bool changed)
{
    FDocument->SetChanged(changed);
}

void TIncludeDocument::Save()
{
    FDocument->SaveToFile(FFilename);
}

bool TIncludeDocument::ModifiedExternally() const
{
    return QFileInfo(FFilename).isFile() && FDocument->ModifiedSinceLoad();
}
