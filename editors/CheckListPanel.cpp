/*
 * Builds a group with a scroll area and, when asked, a text field below it, then keeps three
 * per-row stores in step: the names, the stored states and the box made for each row (or nullptr).
 * MakeBoxes makes boxes only for the rows in view, called from scrolling, showing and viewport
 * resizes, and each new box takes its row's stored state, so SetState works before its box exists.
 * A click stores the box's state and, with a text field, rewrites the field's list; typing a list
 * ticks the boxes, and an expression in the field disables them all. SetNames must come first,
 * since it sizes the stores.
 */
#include "editors/CheckListPanel.h"

#include "editors/FlagCheckBox.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

TCheckListPanel::TCheckListPanel(const QString& groupCaption, const QString& scrollName, bool withEdit, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(groupCaption, this);
    layout->addWidget(group);
    auto* groupLayout = new QVBoxLayout(group);
    FScroll = new QScrollArea(group);
    FScroll->setObjectName(scrollName);
    FScroll->setWidgetResizable(true);
    FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No layout: the boxes stand at fixed rows, made as they come into view.
    FScrollContents = new QWidget(FScroll);
    FScroll->setWidget(FScrollContents);
    // A resize of the contents widens the boxes already made; a resize of the viewport may bring
    // new rows into view.
    FScrollContents->installEventFilter(this);
    FScroll->viewport()->installEventFilter(this);
    // Scrolling makes the boxes of the rows that come into view.
    connect(FScroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { MakeBoxes(false); });
    groupLayout->addWidget(FScroll, 1);
    // The note and the field exist only here, and the handlers that use them are connected only
    // here.
    if (withEdit) {
        FExpressionNote = new QLabel(QStringLiteral("The field below holds an expression: edit it there as text."), group);
        FExpressionNote->setObjectName(QStringLiteral("lblExpression"));
        FExpressionNote->setWordWrap(true);
        FExpressionNote->hide();
        groupLayout->addWidget(FExpressionNote);
        FEdit = new QLineEdit(group);
        groupLayout->addWidget(FEdit);
        // textChanged also fires for setText from BoxClicked and loading; textEdited fires only
        // for typing, so only typed text re-ticks the boxes.
        connect(FEdit, &QLineEdit::textChanged, this, [this] { TextChanged(); });
        connect(FEdit, &QLineEdit::textEdited, this, [this] { FollowTypedList(); });
    }
}

void TCheckListPanel::FollowTypedList()
{
    // Only what the user types: a loaded value keeps the entries' states (grayed where several
    // entries differ).
    const QString text = FEdit->text();
    if (IsExpression(text))
        return;
    // Matching ignores case: typed "Extras docs" against the names "extras" and "main" selects
    // extras and unselects main; typed words that are no name are ignored.
    const QStringList typed = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < FNames.size(); ++i)
        SetState(i, typed.contains(FNames[i], Qt::CaseInsensitive) ? psSelected : psUnselected);
}

bool TCheckListPanel::IsExpression(const QString& text)
{
    // Any parenthesis, or and/or/not as whole words in any case: "a or b" is an expression,
    // "order" is not.
    static const QRegularExpression operators(QStringLiteral("[()]|\\b(and|or|not)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    return text.contains(operators);
}

void TCheckListPanel::TextChanged()
{
    const bool expression = IsExpression(FEdit->text());
    // Only a switch between list and expression reshows the boxes. Stored states are untouched
    // while an expression is shown, so going back to a list shows them again.
    if (expression == FExpression)
        return;
    FExpression = expression;
    FExpressionNote->setVisible(expression);
    for (size_t i = 0; i < FBoxAt.size(); ++i)
        if (TFlagCheckBox* box = FBoxAt[i])
            ShowState(box, FStates[i]);
}

void TCheckListPanel::ShowState(TFlagCheckBox* box, TInnoPropertyState state) const
{
    // The names an expression holds are not a choice ("not extras" chooses no extras): its boxes
    // stay empty rather than show them ticked.
    const QSignalBlocker quiet(box);
    box->SetState(FExpression ? psUnselected : state);
    box->setEnabled(!FExpression);
}

void TCheckListPanel::SetNames(const QStringList& names)
{
    // Deletes only the boxes made so far; the per-row pointers are reset just below.
    qDeleteAll(FBoxes);
    FBoxes.clear();
    FNames = names;
    FStates.assign(size_t(names.size()), psUnselected);
    FBoxAt.assign(size_t(names.size()), nullptr);
    // Reset so that an empty list leaves no scroll height; MakeBoxes sets the height again when
    // there are names.
    FScrollContents->setMinimumHeight(0);
    // A hidden panel makes no boxes until its showEvent.
    if (isVisible())
        MakeBoxes(false);
}

void TCheckListPanel::SetState(int i, TInnoPropertyState state)
{
    // i must lie within the names of the last SetNames.
    FStates[size_t(i)] = state;
    if (TFlagCheckBox* box = FBoxAt[size_t(i)])
        ShowState(box, state);
}

const QList<TFlagCheckBox*>& TCheckListPanel::Boxes()
{
    MakeBoxes(true);
    // Rebuilt from the per-row pointers so the list is in row order; MakeBox appends in the order
    // rows came into view.
    FBoxes = QList<TFlagCheckBox*>(FBoxAt.begin(), FBoxAt.end());
    return FBoxes;
}

void TCheckListPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    MakeBoxes(false);
}

bool TCheckListPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == FScrollContents) {
            for (TFlagCheckBox* box : std::as_const(FBoxes))
                box->resize(FScrollContents->width() - 12, FRowHeight);
        } else {
            MakeBoxes(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

TFlagCheckBox* TCheckListPanel::MakeBox(int i)
{
    auto* box = new TFlagCheckBox(FNames[i], FScrollContents);
    ShowState(box, FStates[size_t(i)]);
    // The width is kept at zero or more while the contents have no width yet.
    box->setGeometry(6, RowTop(i), std::max(FScrollContents->width() - 12, 0), FRowHeight);
    connect(box, &QCheckBox::clicked, this, [this, i] { BoxClicked(i); });
    box->show();
    FBoxAt[size_t(i)] = box;
    FBoxes.append(box);
    return box;
}

void TCheckListPanel::MakeBoxes(bool all)
{
    if (FNames.isEmpty())
        return;
    if (FRowHeight == 0)
        FRowHeight = TFlagCheckBox(FNames.first()).sizeHint().height();
    // The height reaches the top of the row after the last, so the scroll range covers unmade
    // rows: with a row height of 20 and 50 names, 6 + 50 × 24 = 1206.
    FScrollContents->setMinimumHeight(RowTop(int(FNames.size())));
    int first = 0;
    int last = int(FNames.size()) - 1;
    if (!all) {
        const int top = FScroll->verticalScrollBar()->value();
        const int step = FRowHeight + 4;
        // With step 24, scroll value 240 and a viewport 100 high: first = 234 / 24 = 9, last =
        // min(49, 340 / 24) = 14, so rows 9 to 14 get boxes if they have none yet.
        first = std::max(0, (top - 6) / step);
        last = std::min(last, (top + FScroll->viewport()->height()) / step);
    }
    for (int i = first; i <= last; ++i)
        if (!FBoxAt[size_t(i)])
            MakeBox(i);
}

void TCheckListPanel::BoxClicked(int i)
{
    // A click always comes from a made box, whose new state is stored here.
    FStates[size_t(i)] = FBoxAt[size_t(i)]->State();
    if (!FEdit)
        return;
    // While a box stands for entries that differ (grayed), no one list is every entry's value:
    // each box's change goes to every entry, and the list keeps saying that the values differ.
    if (std::find(FStates.begin(), FStates.end(), psBoth) != FStates.end())
        return;
    QStringList checked;
    for (int n = 0; n < FNames.size(); ++n)
        if (FStates[size_t(n)] == psSelected)
            checked.append(FNames[n]);
    // setText runs TextChanged but not FollowTypedList, so the boxes are not re-ticked from this
    // list.
    FEdit->setText(checked.join(QLatin1Char(' ')));
}
