#pragma once

#include <QString>
#include <stdexcept>

// An error whose message is fit to show the user. The model and the file operations raise it;
// each command of a window catches it at its boundary and reports it.
class ECorvaneError : public std::runtime_error {
public:
    explicit ECorvaneError(const QString& message);
    QString message() const { return FMessage; }

private:
    QString FMessage;
};
