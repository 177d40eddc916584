#pragma once

#include "editors/MessageBoxes.h"

#include <QStringList>

// Message boxes for tests: questions take the queued answers (Cancel when none is left) and every
// text shown is recorded.
class TScriptedMessageBoxes final : public TMessageBoxes {
public:
    TScriptedMessageBoxes() { Install(this); }
    ~TScriptedMessageBoxes() override { Install(nullptr); }

    Answer Question(QWidget*, const QString& text, Buttons) override
    {
        questions.append(text);
        return answers.isEmpty() ? Cancel : answers.takeFirst();
    }
    Answer QuestionDefault(QWidget* parent, const QString& text, Buttons buttons, Answer defaultAnswer) override
    {
        defaults.append(defaultAnswer);
        return Question(parent, text, buttons);
    }
    void Information(QWidget*, const QString& text) override { shown.append(text); }
    void Error(QWidget*, const QString& text) override { shown.append(text); }

    QList<Answer> answers;
    QStringList questions;
    QList<Answer> defaults; // of the questions that name their default button, in order
    QStringList shown;
};
