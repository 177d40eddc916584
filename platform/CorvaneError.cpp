#include "platform/CorvaneError.h"

ECorvaneError::ECorvaneError(const QString& message)
    : std::runtime_error(message.toStdString()), FMessage(message)
{
}
