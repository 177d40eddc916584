#include "mainwindow/IncludeFiles.h"

#include "mainwindow/EncodingOnSave.h"
#include "mainwindow/ScriptEditorLink.h"
#include "model/InnoScript.h"
#include "platform/CorvaneError.h"
#include "platform/TextFileCodec.h"
#include "widgets/Scintilla.h"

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

TInnoIncludeFile::TInnoIncludeFile()
    : FDocument(std::make_unique<TInnoScript>())
    , FSynEdit(new QsciScintilla)
{
    FSynEdit->hide();
    FSynEdit->setUtf8(true);
    FLink = new TScriptEditorLink(FSynEdit, this);
    FLink->Attach(FDocument.get());
    connect(FLink, &TScriptEditorLink::Changed, this, &TInnoIncludeFile::EditorChanged);
    // Every change of the document reaches the editor as an undo step: back at the save point,
    // the text is the file's again.
    connect(FSynEdit, &QsciScintilla::modificationChanged, this, [this](bool modified) {
        if (modified || !FDocument->Changed())
            return;
        FDocument->SetChanged(false);
        Q_EMIT EditorChanged();
    });
}

TInnoIncludeFile::~TInnoIncludeFile()
{
    // The editor may belong to a window by now; it goes with the include either way.
    delete FSynEdit.data();
    delete FLink;
}

void TInnoIncludeFile::SetFilename(const QString& file)
{
    RefuseBinary(file);
    {
        // The editor takes the loaded text whole, without an undo step.
        TScriptEditorLink::TReloadScope reload(*FLink);
        FDocument->LoadFromFile(file);
    }
    FFilename = file;
    FDocument->SetChanged(false);
    FSynEdit->setModified(false);
}

QString TInnoIncludeFile::LoadProblem() const
{
    return FDocument->LoadProblem();
}

bool TInnoIncludeFile::Changed() const
{
    return FDocument->Changed();
}

void TInnoIncludeFile::SetChanged(bool changed)
{
    FDocument->SetChanged(changed);
}

void TInnoIncludeFile::Save()
{
    AgreeEncodingOnSave(FSynEdit, *FDocument, FFilename);
    FDocument->SaveToFile(FFilename);
    FSynEdit->setModified(false);
}

bool TInnoIncludeFile::ModifiedExternally() const
{
    return QFileInfo(FFilename).isFile() && FDocument->ModifiedSinceLoad();
}

TInnoIncludeFile* TInnoIncludeFileList::AddInclude(const QString& file)
{
    const int index = IndexOfInclude(file);
    if (index >= 0)
        return At(index);
    auto include = std::make_unique<TInnoIncludeFile>();
    if (FOnCreate)
        FOnCreate(include.get());
    include->SetFilename(file);
    FItems.push_back(std::move(include));
    return FItems.back().get();
}

int TInnoIncludeFileList::IndexOfInclude(const QString& file) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Filename() == file)
            return int(i);
    return -1;
}

void TInnoIncludeFileList::SaveAll()
{
    for (const auto& include : FItems)
        if (include->Changed())
            include->Save();
}

bool TInnoIncludeFileList::AnyChanged() const
{
    for (const auto& include : FItems)
        if (include->Changed())
            return true;
    return false;
}

void TInnoIncludeFileList::Delete(int index)
{
    FItems.erase(FItems.begin() + index);
}

void TInnoIncludeFileList::Clear()
{
    FItems.clear();
}
