#pragma once

#include <QObject>
#include <QString>

class TInnoScript;

// The value of the first name=value line of a name anywhere in the script (as GetScriptValue
// reads it), kept from the document's ranged changes: the text is read again only when a change
// touched the line that held it or brought in a line of that name, so asking after every
// keystroke costs the size of the keystroke, not of the script.
class TScriptValueWatch final : public QObject {
    Q_OBJECT
public:
    TScriptValueWatch(TInnoScript& script, QString name, QObject* parent = nullptr);

    QString Value();

private:
    void ContentsChanged(int first, int removed, int added);

    TInnoScript& FScript;
    QString FName;
    QString FValue;
    int FLine = -1; // the line that holds it, or -1 when there is none
    bool FStale = true;
};
