#pragma once

#include "model/SessionQuestions.h"

class QWidget;

// The script session's questions as the window's message boxes and file dialogs.
class TWindowQuestions final : public TSessionQuestions {
public:
    explicit TWindowQuestions(QWidget* window) : FWindow(window) {}

    TAnswer SaveChanges(const QStringList& names) override;
    TAnswer SaveIncludeChanges(const QString& file) override;
    QString ScriptFileName(const QString& folder) override;
    bool Overwrite(const QString& file) override;
    bool Reload(const QString& name, bool unsaved) override;
    void AgreeEncoding(TInnoScript& document, const QString& file) override;
    void Inform(const QString& text) override;

private:
    QWidget* FWindow;
};
