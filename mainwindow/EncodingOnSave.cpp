#include "mainwindow/EncodingOnSave.h"

#include "editors/MessageBoxes.h"
#include "model/InnoScript.h"
#include "platform/CorvaneError.h"

#include <QFileInfo>

void AgreeEncodingOnSave(QWidget* parent, TInnoScript& script, const QString& fileName)
{
    const QString problem = script.SaveChangesReading();
    if (problem.isEmpty())
        return;
    const QString question = problem
        + QStringLiteral("\r\n\r\nSave it as UTF-8 with a byte order mark instead? Every character keeps its meaning; "
                         "the bytes of its non-ASCII characters change.");
    if (TMessageBoxes::Current().Question(parent, question, TMessageBoxes::YesNo) != TMessageBoxes::Yes)
        throw ECorvaneError(QStringLiteral("\"%1\" was not saved; the file on disk is as it was.")
                                .arg(QFileInfo(fileName).fileName()));
    script.SetEncoding(TTextFormat::Utf8Bom);
}
