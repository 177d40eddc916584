#pragma once

#include "editors/InnoBaseForm.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QPushButton;
class QRadioButton;

// Asks for the details of a text search: the text (with the texts searched before), the options
// and the direction. It only collects them; the caller presets them, shows the dialog and reads
// them back on OK, when the search text has become the first entry of the history.
class TTextSearchDialog : public QDialog, public TfrmInnoBase {
    Q_OBJECT
public:
    explicit TTextSearchDialog(const TFormContext& context, QWidget* parent = nullptr);

    QString SearchText() const;
    void SetSearchText(const QString& text);
    // The history as one text, one entry a line: read, at most the first ten entries joined by
    // CR LF; written, the whole list replaced by the lines of the text.
    QString SearchTextHistory() const;
    void SetSearchTextHistory(const QString& history);
    bool SearchCaseSensitive() const;
    void SetSearchCaseSensitive(bool on);
    bool SearchWholeWords() const;
    void SetSearchWholeWords(bool on);
    bool SearchFromCursor() const;
    void SetSearchFromCursor(bool on);
    bool SearchInSelectionOnly() const;
    void SetSearchInSelectionOnly(bool on);
    bool SearchRegularExpression() const;
    void SetSearchRegularExpression(bool on);
    bool SearchBackwards() const;
    void SetSearchBackwards(bool on);

    QComboBox* cbSearchText;
    QCheckBox* cbSearchCaseSensitive;
    QCheckBox* cbSearchWholeWords;
    QCheckBox* cbSearchFromCursor;
    QCheckBox* cbSearchSelectedOnly;
    QCheckBox* cbRegularExpression;
    QGroupBox* rgSearchDirection;
    QRadioButton* rbForward;
    QRadioButton* rbBackward;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void done(int result) override;

protected:
    TTextSearchDialog(const TFormContext& context, QWidget* parent, const QString& caption, const QString& title,
                      const QString& subtitle);
    void showEvent(QShowEvent* event) override;
    // Confirmed with OK: the texts move to the top of their histories.
    virtual void FormCloseQuery();
    // An editable combo box whose list is a history.
    static QComboBox* NewHistoryCombo(QWidget* parent, const QString& name);
    static QString HistoryOf(const QComboBox* combo);
    static void SetHistory(QComboBox* combo, const QString& history);
    // Makes the text the first entry of the combo box's list (once, letter case aside).
    static void MoveToTop(QComboBox* combo, const QString& text);

    QFormLayout* FFields; // the text rows; a subclass adds its own
};
