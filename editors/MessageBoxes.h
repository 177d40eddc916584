#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Every message box and question of the program goes through this interface, so that tests can
// answer them. The program uses QMessageBox; tests install scripted answers.
class TMessageBoxes {
public:
    enum Answer { Yes, No, Cancel, Ok };
    enum Buttons { YesNo, YesNoCancel };

    virtual ~TMessageBoxes() = default;
    virtual Answer Question(QWidget* parent, const QString& text, Buttons buttons) = 0;
    // The same with the button that Enter presses named: the safe answer where one answer loses
    // the user's work.
    virtual Answer QuestionDefault(QWidget* parent, const QString& text, Buttons buttons, Answer)
    {
        return Question(parent, text, buttons);
    }
    virtual void Information(QWidget* parent, const QString& text) = 0;
    virtual void Error(QWidget* parent, const QString& text) = 0;
    // Something the user should fix; boxes without a warning icon show it as information.
    virtual void Warning(QWidget* parent, const QString& text) { Information(parent, text); }

    // A warning with a list of items (missing files, say), which may be long: the boxes of the
    // program show the items in a list that scrolls. Boxes without one show the text, two line
    // breaks and the items one a line.
    virtual void WarningList(QWidget* parent, const QString& text, const QStringList& items);

    // A message shown as the script's own MsgBox would show it, for the user to see; the answer
    // is not asked for. Boxes that do not draw icons and buttons show it as information.
    enum class Icon { Warning, Critical, Information, Question };
    enum class ButtonSet { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
    virtual void Sample(QWidget* parent, const QString& text, Icon, ButtonSet) { Information(parent, text); }

    // The instance in use: QMessageBox unless another one was installed.
    static TMessageBoxes& Current();
    // Installs boxes (not owned); nullptr puts the QMessageBox one back.
    static void Install(TMessageBoxes* boxes);
};

class TQtMessageBoxes final : public TMessageBoxes {
public:
    Answer Question(QWidget* parent, const QString& text, Buttons buttons) override;
    Answer QuestionDefault(QWidget* parent, const QString& text, Buttons buttons, Answer defaultAnswer) override;
    void Information(QWidget* parent, const QString& text) override;
    void Error(QWidget* parent, const QString& text) override;
    void Warning(QWidget* parent, const QString& text) override;
    void WarningList(QWidget* parent, const QString& text, const QStringList& items) override;
    void Sample(QWidget* parent, const QString& text, Icon icon, ButtonSet buttons) override;
};

// The unattended command-line compiles: no box may wait for a user who is not there. Every text
// goes to standard error as one line ("corvane: ..."); a question takes its harmless answer (No,
// or Cancel where there is one) and says so.
class TStandardErrorMessageBoxes final : public TMessageBoxes {
public:
    Answer Question(QWidget* parent, const QString& text, Buttons buttons) override;
    void Information(QWidget* parent, const QString& text) override;
    void Error(QWidget* parent, const QString& text) override;

    // Writes the text, its line breaks turned into spaces, as one line on standard error.
    static void Print(const QString& text);
};

// The boundary of a command run from an event handler: an error the command raises is shown to
// the user in an error box instead of leaving the handler.
void RunGuarded(QWidget* parent, const std::function<void()>& command);
