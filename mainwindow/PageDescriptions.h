#pragma once

#include "editors/EntryDialog.h"
#include "mainwindow/ListColumns.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/PageTable.h"

#include <QList>
#include <QStyle>

class TInnoScript;
class TInnoSectionList;

// A command of the main window, named by its place in TMainActions.
using TCommand = QAction* TMainActions::*;

// One section a list page shows, in row order, with the kind of its rows.
struct TPageSection {
    TInnoSectionList& (*list)(TInnoScript& script);
    TRowKind kind;
    QStyle::StandardPixmap picture; // of each row (file rows show their file's own icon)
    // The command that makes a new entry of this section, and the dialog that edits its entries
    // (none until the dialog exists: New and Edit stay disabled).
    TCommand newCommand = nullptr;
    TEntryDialogFunction dialog = nullptr;
};

// An item of a page menu: a command, a sub-menu of commands, or (neither) a separator.
struct TPageMenuItem {
    TCommand command = nullptr;
    const char* submenu = nullptr;
    QList<TCommand> submenuItems;
};

// What a page is: its picture, the sections and columns of its list, its commands and where they
// show. Every part of the window that builds or updates a page reads this one table, so a page
// gets a new command or dialog by a change of its row.
struct TPageDescription {
    TPageId id;
    QStyle::StandardPixmap picture; // in the page header and the navigation bar
    QList<TPageSection> sections;   // empty for the text pages
    QList<TListColumn> columns;     // the text columns of the list, after the icon column
    bool multiSelect = false;
    // The section key Paste reads clipboard lines for (see model/ClipboardPaste.h).
    QString pasteKey;
    // Shown when Edit is asked for entries of two sections at once (pages of two sections).
    QString mixtureMessage;
    // New (a drop-down of every new command when newDropDown) and Edit; a double click edits.
    QList<TCommand> newCommands;
    bool newDropDown = false;
    TCommand editCommand = nullptr;
    // Commands that need a focused row of the list, beside Edit.
    QList<TCommand> rowCommands;
    // The toolbar: list pages show New, Edit, the common list commands, then toolbarTail; the
    // text pages show textToolbar.
    QList<TCommand> toolbarTail;
    QList<TCommand> textToolbar;
    // The page menu: menuHead (by default New, a separator and Edit) before the common list
    // commands, menuTail after them; the text pages show menuHead alone.
    QList<TPageMenuItem> menuHead;
    QList<TPageMenuItem> menuTail;

    bool IsListPage() const { return !sections.isEmpty(); }
};

// The list commands every list page shows: in its toolbar after New and Edit, and in its menu
// between menuHead and menuTail (nullptr: a separator).
inline const QList<TCommand> kCommonListCommands = {&TMainActions::actDeleteItem, &TMainActions::actCut,
                                                    &TMainActions::actCopy, &TMainActions::actPaste,
                                                    &TMainActions::actMoveUp, &TMainActions::actMoveDown};
inline const QList<TCommand> kCommonListMenu = {&TMainActions::actDeleteItem, nullptr, &TMainActions::actFindInScript,
                                                nullptr, &TMainActions::actMoveUp, &TMainActions::actMoveDown};

const QList<TPageDescription>& PageDescriptions();
const TPageDescription& PageDescription(TPageId page);
// The picture of a kind of row.
QStyle::StandardPixmap RowPicture(TRowKind kind);
// The sections of a page's list in the script, in row order; empty for the text pages.
QList<TRowSource> RowSources(TPageId page, TInnoScript& script);
