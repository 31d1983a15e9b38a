#pragma once
// KXAPI's cloud-storage token and removal actions (App/qiniu_grant_token, App/qiniu_delete_file).
#include "api/KXAPICore.h"

class KXAPIUpload {
  public:
    // The upload token: data "auth_token" of an "ok" reply; an "ok" reply without a non-empty token
    // is a failure. Parameters get "version" = 1; keys default to "action", "query", "version".
    static void getUploadToken(KXResultCompletion<QString> completion, const QVariantMap& parameters,
                               const std::optional<QStringList>& keys, const QObject* owner = nullptr);
    static void getUploadToken(KXResultCompletion<QString> completion, const QVariantMap& parameters,
                               const QObject* owner = nullptr);
    // The removal token: "action" = "delete", "query" = "" (the path is not sent).
    static void getDeleteToken(const QString& path, KXResultCompletion<QString> completion,
                               const QObject* owner = nullptr);
    // Removes a file on the server's side: parameters {"key": <cloud key>}, keys default to "key".
    // Success gives the text "File removed successfully from qiniu.".
    static void deleteQiniuFile(KXResultCompletion<QString> completion, const QVariantMap& parameters,
                                const std::optional<QStringList>& keys = std::nullopt,
                                const QObject* owner = nullptr);
};
