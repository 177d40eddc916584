#pragma once

#include <QString>

// Secrets kept in the desktop's secret store (the Secret Service on Linux, the Credential Store
// on Windows) under the service "Corvane". Never written to a file in the clear.
namespace secrets {

// The stored secret; empty when none is stored. When the store cannot be reached the result is
// empty too and *error (when given) says why.
QString ReadSecret(const QString& key, QString* error = nullptr);

// Stores the secret; an empty one removes the entry. Throws ECorvaneError when the store
// cannot keep it.
void WriteSecret(const QString& key, const QString& secret);

} // namespace secrets
