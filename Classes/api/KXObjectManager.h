#pragma once
// Builds the HTTP request of one call: GET (and HEAD, DELETE, or no parameters) puts the parameters
// into the URL's query in ascending key order; any other method sends a form body, in
// requestBodyKeyOrder when set (values by KXUtil::urlencodeURL), else in ascending key order.
#include "net/HttpClient.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class KXObjectManager {
  public:
    explicit KXObjectManager(HttpClient client) : m_client(std::move(client)) {}

    const HttpClient& client() const { return m_client; }
    HttpClient& client() { return m_client; }

    const std::optional<QStringList>& requestBodyKeyOrder() const { return m_requestBodyKeyOrder; }
    void setRequestBodyKeyOrder(std::optional<QStringList> order) {
        m_requestBodyKeyOrder = std::move(order);
    }

    // method: "GET", "POST", ...; path: the action query ("?m=Api&c=App&a=sync").
    HttpRequestInfo requestWithMethod(const QByteArray& method, const QString& path,
                                      const QVariantMap& parameters) const;

  private:
    HttpClient m_client;
    std::optional<QStringList> m_requestBodyKeyOrder;
};
