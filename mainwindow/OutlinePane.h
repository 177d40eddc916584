#pragma once

#include "outline/ScriptOutline.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TInnoScript;

// The Outline pane: the script's sections with their entries, [Code] routines, global variables
// and constants, #defines and #includes, as a tree; a click (or Enter) goes to the symbol. It
// follows the document's ranged changes (the outline reads only the lines they touched) and
// refreshes its rows at most twice a second while it is shown, reusing the rows in place. A
// filter above the tree keeps the symbols whose name holds its text, with their sections.
class TOutlinePane final : public QWidget {
    Q_OBJECT
public:
    TOutlinePane(TInnoScript& document, std::function<void(const TOutlineSymbol&)> go, QWidget* parent = nullptr);

    // Reads what changed and shows it now (the timer does this while the pane is shown).
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Fill(QTreeWidgetItem* parent, const QList<TOutlineSymbol>& symbols);
    void ApplyFilter();

    TInnoScript& FDocument;
    std::function<void(const TOutlineSymbol&)> FGo;
    TScriptOutline FOutline;
    QList<TOutlineSymbol> FSymbols; // what the rows show
    QLineEdit* FFilter;
    QTreeWidget* FTree;
    QTimer* FTimer;
    bool FStale = true;
};
