#include "editors/MessageBoxes.h"

#include "editors/ListMessageDialog.h"
#include "platform/CorvaneError.h"

#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <cstdio>

namespace {
TMessageBoxes* installed = nullptr;
}

TMessageBoxes& TMessageBoxes::Current()
{
    static TQtMessageBoxes qtBoxes;
    return installed ? *installed : qtBoxes;
}

void TMessageBoxes::Install(TMessageBoxes* boxes)
{
    installed = boxes;
}

void RunGuarded(QWidget* parent, const std::function<void()>& command)
{
    try {
        command();
    } catch (const ECorvaneError& e) {
        TMessageBoxes::Current().Error(parent, e.message());
    } catch (const std::exception& e) {
        TMessageBoxes::Current().Error(parent, QString::fromLocal8Bit(e.what()));
    }
}

TMessageBoxes::Answer TQtMessageBoxes::Question(QWidget* parent, const QString& text, Buttons buttons)
{
    return QuestionDefault(parent, text, buttons, Yes);
}

TMessageBoxes::Answer TQtMessageBoxes::QuestionDefault(QWidget* parent, const QString& text, Buttons buttons,
                                                       Answer defaultAnswer)
{
    QMessageBox::StandardButtons set = QMessageBox::Yes | QMessageBox::No;
    if (buttons == YesNoCancel)
        set |= QMessageBox::Cancel;
    const QMessageBox::StandardButton preset = defaultAnswer == No       ? QMessageBox::No
                                               : defaultAnswer == Cancel ? QMessageBox::Cancel
                                                                         : QMessageBox::Yes;
    const auto answer = QMessageBox::question(parent, QApplication::applicationName(), text, set, preset);
    if (answer == QMessageBox::Yes)
        return Yes;
    if (answer == QMessageBox::No)
        return No;
    // Closing the box counts as Cancel (or No where there is no Cancel).
    return buttons == YesNoCancel ? Cancel : No;
}

void TQtMessageBoxes::Information(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, QApplication::applicationName(), text);
}

void TQtMessageBoxes::Error(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, QApplication::applicationName(), text);
}

void TQtMessageBoxes::Warning(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, QApplication::applicationName(), text);
}

void TMessageBoxes::WarningList(QWidget* parent, const QString& text, const QStringList& items)
{
    Warning(parent, text + QStringLiteral("\r\r") + items.join(QStringLiteral("\r\n")));
}

void TQtMessageBoxes::WarningList(QWidget* parent, const QString& text, const QStringList& items)
{
    TListMessageDialog dialog(parent, text, items);
    dialog.exec();
}

void TQtMessageBoxes::Sample(QWidget* parent, const QString& text, Icon icon, ButtonSet buttons)
{
    static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical, QMessageBox::Information,
                                              QMessageBox::Question};
    static const QMessageBox::StandardButtons sets[] = {
        QMessageBox::Ok,
        QMessageBox::Ok | QMessageBox::Cancel,
        QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
        QMessageBox::Yes | QMessageBox::No,
        QMessageBox::Retry | QMessageBox::Cancel,
    };
    QMessageBox box(icons[int(icon)], QApplication::applicationName(), text, sets[int(buttons)], parent);
    box.exec();
}

TMessageBoxes::Answer TStandardErrorMessageBoxes::Question(QWidget*, const QString& text, Buttons buttons)
{
    const Answer answer = buttons == YesNoCancel ? Cancel : No;
    Print(text + (answer == Cancel ? QStringLiteral(" (answered Cancel)") : QStringLiteral(" (answered No)")));
    return answer;
}

void TStandardErrorMessageBoxes::Information(QWidget*, const QString& text)
{
    Print(text);
}

void TStandardErrorMessageBoxes::Error(QWidget*, const QString& text)
{
    Print(text);
}

void TStandardErrorMessageBoxes::Print(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    const QString line = QStringLiteral("corvane: ") + text.trimmed().replace(breaks, QStringLiteral(" ")) + QLatin1Char('\n');
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}
