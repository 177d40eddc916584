#pragma once

#include <QString>
#include <QStringList>

class TInnoScript;

// What a script session asks of the user before it saves, reloads or drops their work. The main
// window answers through its message boxes and file dialogs; a run without a window answers for
// itself.
class TSessionQuestions {
public:
    enum class TAnswer { Yes, No, Cancel };

    virtual ~TSessionQuestions() = default;

    // The named files hold unsaved changes: save them first (Yes), drop them (No) or stop (Cancel)?
    virtual TAnswer SaveChanges(const QStringList& names) = 0;
    // The include file holds unsaved changes and is being closed: save them?
    virtual TAnswer SaveIncludeChanges(const QString& file) = 0;
    // The file to save the script as, offered in the folder; empty when the user cancelled.
    virtual QString ScriptFileName(const QString& folder) = 0;
    // The chosen file exists: replace it?
    virtual bool Overwrite(const QString& file) = 0;
    // Another program wrote the file: load it again? unsaved: the editor holds changes the reload
    // would drop.
    virtual bool Reload(const QString& name, bool unsaved) = 0;
    // Before a save that would make the file read differently (TInnoScript::SaveChangesReading):
    // agrees to another encoding, or throws ECorvaneError saying the file was not saved.
    virtual void AgreeEncoding(TInnoScript& document, const QString& file) = 0;
    // Something the user should know, e.g. bytes that did not decode cleanly.
    virtual void Inform(const QString& text) = 0;
};

// The answers of a run nobody watches (a benchmark, a search over files): nothing is saved,
// overwritten or reloaded, and nothing is said.
class TUnattendedQuestions final : public TSessionQuestions {
public:
    TAnswer SaveChanges(const QStringList&) override { return TAnswer::No; }
    TAnswer SaveIncludeChanges(const QString&) override { return TAnswer::No; }
    QString ScriptFileName(const QString&) override { return {}; }
    bool Overwrite(const QString&) override { return false; }
    bool Reload(const QString&, bool) override { return false; }
    void AgreeEncoding(TInnoScript&, const QString&) override {}
    void Inform(const QString&) override {}
};
