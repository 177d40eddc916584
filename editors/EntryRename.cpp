#include "editors/EntryRename.h"

#include "editors/MessageBoxes.h"

using compiler_rules::TNameKind;

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The name below `parent` that name stands for once parent is called `to`; empty when name is not
// below parent.
QString renamedChild(const QString& name, const QString& parent, const QString& to)
{
    if (parent.isEmpty() || name.size() <= parent.size() || !name.startsWith(parent, Qt::CaseInsensitive))
        return {};
    const QChar separator = name[parent.size()];
    return separator == QLatin1Char('\\') || separator == QLatin1Char('/') ? to + name.mid(parent.size()) : QString();
}

// At most a few places, then how many more there are.
QString listed(const QStringList& places)
{
    constexpr int kShown = 8;
    QString text = places.mid(0, kShown).join(QLatin1Char('\n'));
    if (places.size() > kShown)
        text += QStringLiteral("\n... and %1 more").arg(places.size() - kShown);
    return text;
}

} // namespace

TEntryRename::TEntryRename(TInnoScript& script, TNameKind kind, QList<int> ownLines, QString from, QString to)
    : FScript(script)
    , FKind(kind)
    , FOwnLines(std::move(ownLines))
    , FFrom(std::move(from))
    , FTo(std::move(to))
{
}

QString TEntryRename::Refusal() const
{
    if (FTo.isEmpty())
        return {};
    const QString kind = NameKindWord(FKind);
    if (FOwnLines.size() > 1)
        return QStringLiteral("The %1 %2s cannot all be named \"%3\": each %2 needs a name of its own.")
            .arg(FOwnLines.size())
            .arg(kind, FTo);
    const QList<TNamedEntry> entries = NamedEntries(FScript, FKind);
    const auto taken = [&](const QString& name, const TNamedEntry& other) {
        return !FOwnLines.contains(other.line) && sameName(other.name, name)
               && renamedChild(other.name, FFrom, FTo).isEmpty(); // a child that moves along frees its name
    };
    for (const TNamedEntry& other : entries) {
        if (!taken(FTo, other))
            continue;
        const QString caseNote = other.name == FTo ? QString()
                                                   : QStringLiteral(" (names that differ only in case are one name)");
        return QStringLiteral("Another %1 is already named \"%2\" (line %3)%4: each %1 needs a name of its own.")
            .arg(kind, other.name)
            .arg(other.line + 1)
            .arg(caseNote);
    }
    // The entries below the renamed one are renamed along with it.
    if (FKind != TNameKind::Component && FKind != TNameKind::Task)
        return {};
    for (const TNamedEntry& child : entries) {
        const QString childTo = renamedChild(child.name, FFrom, FTo);
        if (childTo.isEmpty())
            continue;
        for (const TNamedEntry& other : entries)
            if (taken(childTo, other))
                return QStringLiteral("The %1 \"%2\" below \"%3\" would be named \"%4\", which another %1 already is "
                                      "(line %5): each %1 needs a name of its own.")
                    .arg(kind, child.name, FFrom, childTo)
                    .arg(other.line + 1);
    }
    return {};
}

bool TEntryRename::Confirm(QWidget* parent)
{
    // A new entry, or a name that differs only in case, leaves every reference naming it.
    if (FFrom.isEmpty() || FOwnLines.size() != 1 || sameName(FFrom, FTo))
        return true;
    FPlan = PlanNameRename(FScript, FKind, FFrom, FTo, FOwnLines.first());
    const QString kind = NameKindWord(FKind);
    const QString unchanged =
        FPlan.leftAlone.isEmpty()
            ? QString()
            : QStringLiteral("These places may name \"%1\" in a form that is not changed; look at them yourself:\n%2")
                  .arg(FFrom, listed(FPlan.leftAlone));
    if (FPlan.runs.isEmpty()) {
        if (unchanged.isEmpty())
            return true;
        return TMessageBoxes::Current().Question(parent, unchanged + QStringLiteral("\n\nRename the %1 anyway?").arg(kind),
                                                 TMessageBoxes::YesNo)
               == TMessageBoxes::Yes;
    }
    const bool levels = FKind == TNameKind::Component || FKind == TNameKind::Task;
    QString text = QStringLiteral("%1 other %2 the %3 \"%4\"%5. Rename it there too, to \"%6\"?")
                       .arg(FPlan.runs.size())
                       .arg(FPlan.runs.size() == 1 ? QStringLiteral("entry names") : QStringLiteral("entries name"))
                       .arg(kind, FFrom, levels ? QStringLiteral(" or one below it") : QString(), FTo);
    if (!unchanged.isEmpty())
        text += QStringLiteral("\n\n") + unchanged;
    switch (TMessageBoxes::Current().Question(parent, text, TMessageBoxes::YesNoCancel)) {
    case TMessageBoxes::Yes:
        FFollow = true;
        return true;
    case TMessageBoxes::No:
        return true;
    default:
        return false;
    }
}

void TEntryRename::Apply()
{
    if (FFollow)
        ApplyNameRename(FScript, FPlan);
}
