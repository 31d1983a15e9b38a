/*
 * Builds the page-side script of the web-channel bridge and receives the messages that script
 * sends. shimSource() fills kShim's placeholders with the handler names, the channel object name
 * and the text of Qt's qwebchannel.js. post() unpacks each message's one-element array and hands
 * the body to the receiver.
 */
#include "web/ScriptBridge.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Each body is wrapped in an array before stringify, so undefined travels as null and a bare
// string or number survives as one JSON text. Messages posted before the channel connects are
// queued and flushed in order. If qt is missing at first, connect() is retried once on
// DOMContentLoaded. Frames that are not the top one return before the channel script runs.
const char* const kShim = R"JS(
(function () {
  'use strict';
  if (window.webkit && window.webkit.messageHandlers) return;
  var names = %NAMES%;
  var stringify = JSON.stringify;
  var isTop = (window === window.top);
  var queue = [];
  var bridge = null;
  function post(name, body) {
    var text = stringify([body === undefined ? null : body]);
    if (!isTop) return;
    if (bridge) bridge.post(name, text); else queue.push([name, text]);
  }
  var handlers = Object.create(null);
  names.forEach(function (name) {
    var handler = {};
    Object.defineProperty(handler, 'postMessage', { value: function (body) { post(name, body); } });
    handlers[name] = Object.freeze(handler);
  });
  var webkit = window.webkit || {};
  Object.defineProperty(webkit, 'messageHandlers', { value: Object.freeze(handlers), enumerable: true });
  if (!window.webkit) Object.defineProperty(window, 'webkit', { value: webkit, enumerable: true });
  if (!isTop) return;
%QWEBCHANNEL%
  function connect() {
    if (typeof qt === 'undefined' || !qt.webChannelTransport) return false;
    new QWebChannel(qt.webChannelTransport, function (channel) {
      bridge = channel.objects.%OBJECT%;
      var pending = queue;
      queue = [];
      pending.forEach(function (m) { bridge.post(m[0], m[1]); });
    });
    return true;
  }
  if (!connect()) {
    document.addEventListener('DOMContentLoaded', function () { connect(); }, { once: true });
  }
})();
)JS";

QString webChannelSource() {
    // The resource is read once and cached; if it cannot be opened, an empty string is cached and
    // inserted in its place.
    static const QString source = []() {
        QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return source;
}

} // namespace

ScriptBridge::ScriptBridge(Receiver receiver, QObject* parent)
    : QObject(parent), m_receiver(std::move(receiver)) {}

QString ScriptBridge::shimSource(const QStringList& names) {
    // Compact output, for example ["a","b"], is also a valid script array literal for %NAMES%.
    const QByteArray namesJson =
        QJsonDocument(QJsonArray::fromStringList(names)).toJson(QJsonDocument::Compact);
    QString source = QString::fromUtf8(kShim);
    source.replace(QStringLiteral("%NAMES%"), QString::fromUtf8(namesJson));
    source.replace(QStringLiteral("%OBJECT%"), channelObjectName());
    // Inserted last, so the library's own text is never scanned for the other placeholders.
    source.replace(QStringLiteral("%QWEBCHANNEL%"), webChannelSource());
    return source;
}

void ScriptBridge::post(const QString& name, const QString& json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    // Anything but a one-element array is dropped silently; "[{\"x\":1}]" passes {"x":1}.
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return;
    if (m_receiver)
        m_receiver(name, document.array().at(0));
}
