#pragma once

class QString;
class QWidget;
class TInnoScript;

// Before a save that would make the file read differently (see TInnoScript::SaveChangesReading):
// asks whether to save it as UTF-8 with a byte order mark, which keeps every character. Yes
// switches the script's encoding; No throws ECorvaneError saying the file was not saved, so the
// save (and whatever waited for it, such as closing) stops and the text stays modified.
void AgreeEncodingOnSave(QWidget* parent, TInnoScript& script, const QString& fileName);
