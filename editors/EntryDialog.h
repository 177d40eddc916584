#pragma once

#include <QList>
#include <memory>

class QWidget;
class TInnoSectionListItem;
struct TFormContext;

// The entries an edit dialog works on: existing entries of one section kind, which belong to the
// document's section lists and rewrite their own lines when changed.
using TEntryList = QList<TInnoSectionListItem*>;

// The entry function of an edit dialog: shows it modally over the entries and answers whether
// the user pressed OK. With no entries it edits a new one, handed back detached in `created` on
// OK for the caller to add to the document.
using TEntryDialogFunction = bool (*)(const TFormContext& context, const TEntryList& entries,
                                      std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent);
