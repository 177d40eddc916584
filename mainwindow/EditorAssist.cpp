#include "mainwindow/EditorAssist.h"

#include "catalogue/CatalogueCache.h"
#include "catalogue/LanguageCatalogue.h"
#include "widgets/Scintilla.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>

namespace {

using Sci = QsciScintillaBase;

constexpr int kDwellMilliseconds = 600;

bool IsWordCharacter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

void TCatalogueHolder::Load(const QString& compilerDir)
{
    const quint64 generation = ++FGeneration;
    QPointer<TCatalogueHolder> self(this);
    QThread* reader = QThread::create([self, compilerDir, generation] {
        auto catalogue = std::make_shared<const TLanguageCatalogue>(TCatalogueCache().Load(compilerDir));
        QMetaObject::invokeMethod(qApp, [self, catalogue, generation] {
            // A later Load (another compiler folder) wins over an earlier one that ends after it.
            if (!self || generation != self->FGeneration)
                return;
            self->FCatalogue = catalogue;
            Q_EMIT self->Loaded();
        }, Qt::QueuedConnection);
    });
    FReaders.append(reader);
    connect(reader, &QThread::finished, this, [this, reader] {
        FReaders.removeOne(reader);
        reader->deleteLater();
    });
    reader->start(QThread::LowPriority);
}

TCatalogueHolder::~TCatalogueHolder()
{
    for (QThread* reader : std::as_const(FReaders)) {
        reader->wait();
        delete reader;
    }
}

TEditorAssist::TEditorAssist(QsciScintilla* editor, std::function<TAssistText()> text, const TCatalogueHolder& catalogue)
    : QObject(editor)
    , FEditor(editor)
    , FText(std::move(text))
    , FCatalogue(catalogue)
{
    editor->SendScintilla(Sci::SCI_AUTOCSETSEPARATOR, static_cast<unsigned long>('\n'));
    editor->SendScintilla(Sci::SCI_AUTOCSETIGNORECASE, 1UL);
    editor->SendScintilla(Sci::SCI_AUTOCSETORDER, static_cast<unsigned long>(Sci::SC_ORDER_PERFORMSORT));
    editor->SendScintilla(Sci::SCI_AUTOCSETMAXHEIGHT, 12UL);
    // A list that no longer matches what is typed closes, rather than picking a wrong word.
    editor->SendScintilla(Sci::SCI_AUTOCSETAUTOHIDE, 1UL);
    editor->SendScintilla(Sci::SCI_SETMOUSEDWELLTIME, static_cast<unsigned long>(kDwellMilliseconds));
    connect(editor, &QsciScintillaBase::SCN_CHARADDED, this, &TEditorAssist::CharAdded);
    connect(editor, &QsciScintillaBase::SCN_DWELLSTART, this, [this](int position, int, int) { DwellStart(position); });
    connect(editor, &QsciScintillaBase::SCN_DWELLEND, this, [this](int, int, int) {
        if (FHoverTip)
            FEditor->SendScintilla(Sci::SCI_CALLTIPCANCEL);
        FHoverTip = false;
    });
    editor->installEventFilter(this);
}

std::pair<int, int> TEditorAssist::PlaceOf(long position) const
{
    const long line = FEditor->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long start = FEditor->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    QByteArray bytes(int(position - start), '\0');
    if (!bytes.isEmpty())
        FEditor->SendScintilla(Sci::SCI_GETTEXTRANGE, start, position, bytes.data());
    return {int(line), int(QString::fromUtf8(bytes).size())};
}

bool TEditorAssist::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::ControlModifier) {
            ShowCompletion(true);
            return true;
        }
        if (key->key() == Qt::Key_Space && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
            ShowCallTip();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TEditorAssist::CharAdded(int character)
{
    const bool listActive = FEditor->SendScintilla(Sci::SCI_AUTOCACTIVE) != 0;
    if (character == '(' || character == ',') {
        ShowCallTip();
        if (character == '(')
            return;
    } else if (character == ')') {
        FEditor->SendScintilla(Sci::SCI_CALLTIPCANCEL);
    }
    if (listActive && IsWordCharacter(character))
        return; // the list filters itself as the word grows
    static const QByteArray starters = QByteArrayLiteral("[{#.:= ,");
    if (starters.contains(char(character))) {
        ShowCompletion(true);
        return;
    }
    // Once per word, when it reaches two letters: a word the list had nothing for costs no more.
    if (IsWordCharacter(character)) {
        const long caret = FEditor->SendScintilla(Sci::SCI_GETCURRENTPOS);
        const long start = FEditor->SendScintilla(Sci::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(caret), 1L);
        if (caret - start == 2)
            ShowCompletion(false);
    }
}

void TEditorAssist::ShowCompletion(bool force)
{
    const std::shared_ptr<const TLanguageCatalogue> catalogue = FCatalogue.Catalogue();
    if (!catalogue)
        return;
    const long caret = FEditor->SendScintilla(Sci::SCI_GETCURRENTPOS);
    if (caret != FEditor->SendScintilla(Sci::SCI_GETANCHOR))
        return; // not over a selection
    const auto [line, column] = PlaceOf(caret);
    const TAssistText text = FText();
    const TCompletion completion = TScriptAssist(*catalogue).Complete(text, line, column);
    if (completion.IsEmpty() || completion.start > column)
        return;
    const QString typed = text.line(line).mid(completion.start, column - completion.start);
    if (!force && typed.size() < 2)
        return;
    // Only the items the word typed so far starts: the list never offers the others, and a long
    // script's thousands of names cost the list nothing when the word matches few.
    QStringList items;
    for (const QString& item : completion.items)
        if (item.startsWith(typed, Qt::CaseInsensitive))
            items.append(item);
    // Nothing to offer when the word typed is already the only item.
    if (items.isEmpty() || (items.size() == 1 && items.first().compare(typed, Qt::CaseInsensitive) == 0))
        return;
    const QByteArray list = items.join(QLatin1Char('\n')).toUtf8();
    FEditor->SendScintilla(Sci::SCI_AUTOCSHOW, static_cast<unsigned long>(typed.toUtf8().size()), list.constData());
}

void TEditorAssist::ShowCallTip()
{
    const std::shared_ptr<const TLanguageCatalogue> catalogue = FCatalogue.Catalogue();
    if (!catalogue)
        return;
    const long caret = FEditor->SendScintilla(Sci::SCI_GETCURRENTPOS);
    const auto [line, column] = PlaceOf(caret);
    const TCallTip tip = TScriptAssist(*catalogue).CallTip(FText(), line, column);
    if (tip.IsEmpty()) {
        FEditor->SendScintilla(Sci::SCI_CALLTIPCANCEL);
        return;
    }
    FHoverTip = false;
    FEditor->SendScintilla(Sci::SCI_CALLTIPSHOW, static_cast<unsigned long>(caret), tip.text.toUtf8().constData());
    if (tip.highlightStart >= 0)
        FEditor->SendScintilla(Sci::SCI_CALLTIPSETHLT, static_cast<unsigned long>(tip.text.left(tip.highlightStart).toUtf8().size()),
                               static_cast<long>(tip.text.left(tip.highlightEnd).toUtf8().size()));
}

void TEditorAssist::DwellStart(int position)
{
    const std::shared_ptr<const TLanguageCatalogue> catalogue = FCatalogue.Catalogue();
    if (!catalogue || position < 0 || FEditor->SendScintilla(Sci::SCI_CALLTIPACTIVE) != 0
        || FEditor->SendScintilla(Sci::SCI_AUTOCACTIVE) != 0)
        return;
    const auto [line, column] = PlaceOf(position);
    const QString text = TScriptAssist(*catalogue).Hover(FText(), line, column);
    if (text.isEmpty())
        return;
    FHoverTip = true;
    FEditor->SendScintilla(Sci::SCI_CALLTIPSHOW, static_cast<unsigned long>(position), text.toUtf8().constData());
}
