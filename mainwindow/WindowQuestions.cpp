#include "mainwindow/WindowQuestions.h"

#include "editors/FileDialogs.h"
#include "editors/MessageBoxes.h"
#include "mainwindow/EncodingOnSave.h"

namespace {

TSessionQuestions::TAnswer AnswerOf(TMessageBoxes::Answer answer)
{
    switch (answer) {
    case TMessageBoxes::Yes:
        return TSessionQuestions::TAnswer::Yes;
    case TMessageBoxes::No:
        return TSessionQuestions::TAnswer::No;
    default:
        return TSessionQuestions::TAnswer::Cancel;
    }
}

} // namespace

TSessionQuestions::TAnswer TWindowQuestions::SaveChanges(const QStringList& names)
{
    const QString text = QStringLiteral("The current script files have changed...\r\n\r\n")
        + names.join(QStringLiteral("\r\n")).trimmed() + QStringLiteral("\r\r")
        + QStringLiteral("Would you like to save this script first?\r\n");
    return AnswerOf(TMessageBoxes::Current().Question(FWindow, text, TMessageBoxes::YesNoCancel));
}

TSessionQuestions::TAnswer TWindowQuestions::SaveIncludeChanges(const QString& file)
{
    return AnswerOf(TMessageBoxes::Current().Question(
        FWindow,
        QStringLiteral("You have made changes to the \"") + file
            + QStringLiteral("\" file...\r\n\r\nWould you like to save these changes?"),
        TMessageBoxes::YesNoCancel));
}

QString TWindowQuestions::ScriptFileName(const QString& folder)
{
    return TFileDialogs::Current().SaveFileName(FWindow, QStringLiteral("Save Inno Setup Script File..."), folder,
                                                QStringLiteral("Inno Setup Scripts (*.iss);;All Files (*.*)"));
}

bool TWindowQuestions::Overwrite(const QString&)
{
    return TMessageBoxes::Current().Question(FWindow,
                                             QStringLiteral("The selected filename already exists...\r\n\r\n"
                                                            "Would you like to overwrite this file?"),
                                             TMessageBoxes::YesNo)
        == TMessageBoxes::Yes;
}

bool TWindowQuestions::Reload(const QString& name, bool unsaved)
{
    // Enter keeps changes the reload would drop.
    QString text = QStringLiteral("The \"") + name + QStringLiteral("\" has been modified outside of Corvane...\r\n\r\n");
    if (unsaved)
        text += QStringLiteral("Your changes to it that are not saved will be lost.\r\n\r\n");
    text += QStringLiteral("Would you like to reload the file?");
    return TMessageBoxes::Current().QuestionDefault(FWindow, text, TMessageBoxes::YesNo,
                                                    unsaved ? TMessageBoxes::No : TMessageBoxes::Yes)
        == TMessageBoxes::Yes;
}

void TWindowQuestions::AgreeEncoding(TInnoScript& document, const QString& file)
{
    AgreeEncodingOnSave(FWindow, document, file);
}

void TWindowQuestions::Inform(const QString& text)
{
    TMessageBoxes::Current().Information(FWindow, text);
}
