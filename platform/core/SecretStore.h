#pragma once
// Secrets at rest (install token, social tokens): the system keyring where a session bus and
// a keyring answer, else a 0600 file under Library. The setting "secrets/backend" = "file"
// (or $TESSEL_SECRETS=file) picks the file store, which tests use, so nothing waits on a keyring.
#include <QString>

namespace SecretStore {

QString value(const QString& key); // empty when nothing is stored
bool contains(const QString& key);
bool setValue(const QString& key, const QString& secret);
bool remove(const QString& key);
QString backendName(); // "keychain" or "file"

} // namespace SecretStore
