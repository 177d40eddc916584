#pragma once

#include "mainwindow/PageTable.h"

#include <QList>
#include <QStringList>

class TInnoScript;
class TInnoSectionList;
class TInnoSectionListItem;

// How an entry shows in a list: which kind of row, so which values and icon.
enum class TRowKind { Dir, File, Icon, Ini, Registry, Delete, Run, Message, Type, Component, Task, Language, CompileAction };

struct TListColumn {
    QString caption;
    int width;
};

// The sections a list shows, in row order.
struct TRowSource {
    TInnoSectionList* list;
    TRowKind kind;
};

// The text columns of a row; shorter than the column list for delete rows.
QStringList RowValues(TRowKind kind, const TInnoSectionListItem& entry);
