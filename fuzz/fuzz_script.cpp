// A script read from any bytes: every list re-read, the [Code] page shown and left, every
// parameter set to its own value, then saved; the saved bytes are the loaded ones, and reading
// them again gives the same text.
#include "fuzz/FuzzCheck.h"
#include "model/CodeSectionView.h"
#include "model/InnoScript.h"
#include "platform/CorvaneError.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// One changed parameter of the first entry of a list (picked by the input, to keep each run
// short) changes exactly that entry's lines, and the file read back holds the entry's new line in
// their place.
void checkOneEdit(const QString& input, const QString& output, int pick)
{
    TInnoScript original;
    original.LoadFromFile(input);
    TInnoScript script;
    script.LoadFromFile(input);
    TInnoSectionList* list = script.SectionLists()[pick % script.SectionLists().size()];
    list->Refresh();
    if (list->IsEmpty())
        return;
    TInnoSectionListItem* entry = list->Items(0);
    const int first = script.LineFromScriptObj(entry);
    FUZZ_CHECK(first >= 0);
    const int run = script.Script().runLength(first);
    if (auto* message = dynamic_cast<TInnoScriptMessage*>(entry)) {
        message->SetMessageText(message->MessageText() + QStringLiteral("x"));
        script.UpdateItem(message);
    } else {
        if (entry->ParameterCount() == 0)
            return;
        const QString name = entry->ParameterNameAt(0);
        entry->SetParameter(name, entry->GetParameter(name) + QStringLiteral("x"));
    }
    // An edit may take away the last byte that kept an ANSI file from reading as UTF-8: such a
    // save is refused and leaves the file; as UTF-8 with a mark (the user's way on) every
    // character keeps its meaning.
    if (!script.SaveChangesReading().isEmpty()) {
        const QByteArray before = readAll(output);
        bool refused = false;
        try {
            script.SaveToFile(output);
        } catch (const ECorvaneError&) {
            refused = true;
        }
        FUZZ_CHECK(refused && readAll(output) == before);
        script.SetEncoding(TTextFormat::Utf8Bom);
    }
    script.SaveToFile(output);
    TInnoScript reread;
    reread.LoadFromFile(output);
    const TScriptLines& before = original.Script();
    const TScriptLines& after = reread.Script();
    FUZZ_CHECK(after.count() == before.count() - run + 1);
    for (int i = 0; i < after.count(); ++i) {
        const int j = i <= first ? i : i + run - 1;
        FUZZ_CHECK(i == first ? after.at(i) == entry->AsText() : after.at(i) == before.at(j));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir temp;
    const QString input = temp.filePath(QStringLiteral("input.iss"));
    const QString output = temp.filePath(QStringLiteral("output.iss"));
    const QByteArray bytes = FuzzBytes(data, size);
    if (!writeAll(input, bytes))
        return 0;

    TInnoScript script;
    try {
        script.LoadFromFile(input);
    } catch (const ECorvaneError&) {
        return 0; // not a text file: refused with a message, nothing to keep
    }
    const bool clean = script.LoadProblem().isEmpty();
    for (TInnoSectionList* list : script.SectionLists())
        list->Refresh();
    const quint64 revision = script.TextRevision();

    TCodeSectionView code;
    code.Load(script);
    code.Write(script, 0, code.Count(), code.Lines());

    for (TInnoSectionList* list : script.SectionLists())
        for (TInnoSectionListItem* entry : *list)
            for (int i = 0; i < entry->ParameterCount(); ++i) {
                const QString name = entry->ParameterNameAt(i);
                entry->SetParameter(name, entry->GetParameter(name));
            }
    FUZZ_CHECK(script.TextRevision() == revision);

    script.SaveToFile(output);
    const QByteArray saved = readAll(output);
    if (clean)
        FUZZ_CHECK(saved == bytes);

    TInnoScript reread;
    reread.LoadFromFile(output);
    FUZZ_CHECK(reread.Text() == script.Text());
    if (clean)
        checkOneEdit(input, output, size > 0 ? data[size - 1] : 0);
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}
