#pragma once

#include <QSet>
#include <QString>
#include <QWidget>

class QPushButton;
class QTableWidget;
class TSettingsLines;

// The [Setup] lines that no control of the dialog handles (directives of newer Inno Setup
// versions such as WizardStyle, or names the table lacks), as a name/value grid: change, add and
// remove them. A directive the section sets more than once is shown disabled and never touched.
class TOtherDirectivesPage final : public QWidget {
    Q_OBJECT
public:
    explicit TOtherDirectivesPage(QWidget* parent = nullptr);

    // Lists the directive lines of the section whose name no [Setup] control handles.
    void Load(const TSettingsLines& lines);
    // The first problem of the rows the user added or renamed, or an empty text.
    QString Check() const;
    // Writes what the user changed: changed lines in place, emptied or removed ones deleted, new
    // ones appended.
    void WriteInto(TSettingsLines& lines) const;

    // Adds an empty row and starts editing its name.
    void AddRow();
    // Removes the selected rows (not those of repeated directives).
    void RemoveSelectedRows();

    QTableWidget* gridOtherDirectives;
    QPushButton* btnAddDirective;
    QPushButton* btnRemoveDirective;

private:
    QSet<int> FRemovedLines;
};
