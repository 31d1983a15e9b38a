#pragma once
// One row per kind of behaviour of the actions, written by hand from what each action sends and how
// it judges its reply: the request the server received (verb, parameters in wire order, the signed
// text it verified) and what the completion got, exactly once.
// The table's fixture and row type, shared by the files of rows.
#include "ActionsTestBase.h"

#include "store/JSAchievement.h"
#include "store/JSCharacter.h"
#include "store/JSCloudPackage.h"
#include "store/JSComic.h"
#include "store/JSComicComment.h"
#include "store/JSComicGroup.h"
#include "store/JSDrawTopic.h"
#include "store/JSHoroscope.h"
#include "store/JSKeyWord.h"
#include "store/JSMItem.h"
#include "store/JSMessage.h"
#include "store/JSPackage.h"
#include "store/JSSPDIYPackage.h"
#include "store/JSSPDIYResInfo.h"
#include "store/JSShopClassify.h"
#include "store/JSShopItem.h"

#include <QJsonArray>

namespace {

using Items = QList<QPair<QString, QString>>;

struct Outcome {
    int calls = 0;
    std::optional<KXError> error;
    QString summary;
};

template <class F> void record(Outcome& o, const std::optional<KXError>& error, F describe) {
    ++o.calls;
    o.error = error;
    if (!error)
        o.summary = describe();
}

struct ActionCase {
    const char* name;
    std::function<void(Outcome&)> call;
    QString controller; // empty: no request may reach the server
    QString action;
    QByteArray method;
    Items wire;                          // GET: the URL query after m, c and a; POST: the form body; in order
    QString signedData;                  // the signed text the server verified; empty: not checked
    std::optional<QJsonObject> reply;    // the server's answer in place of its fixture or handler
    int errorCode = 0;                   // 0: success
    QString summary;                     // what the completion received on success
    std::function<QString()> after = {}; // state left behind, compared with `afterExpected`
    QString afterExpected = {};
};

QString describeTopic(const std::shared_ptr<JSDrawTopic>& t) {
    return t ? (t->id ? QString::number(*t->id) : QStringLiteral("empty")) : QStringLiteral("null");
}

// New-part markers as "category=number …", in category order.
QString describeNewTagMarkers(const QMap<int, QVariant>& markers) {
    QStringList parts;
    for (auto it = markers.begin(); it != markers.end(); ++it)
        parts << QStringLiteral("%1=%2").arg(it.key()).arg(it.value().toLongLong());
    return parts.join(' ');
}

QJsonObject comicRecord(int id) {
    return QJsonObject{{"comic_id", id}, {"title", "猫咪上班记"}, {"data_json", "app/comics/jsons/c.json"}};
}

class ActionTableTest : public ActionsTestBase {
  protected:
    void run(const ActionCase& c) {
        SCOPED_TRACE(c.name);
        server.clearOverrides();
        server.clearRequests();
        if (c.reply)
            server.setOverride(c.controller, c.action, TestReply::json(*c.reply));
        Outcome o;
        c.call(o);
        ASSERT_TRUE(TestSupport::waitUntil([&o] { return o.calls > 0; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(o.calls, 1);
        if (c.errorCode == 0) {
            EXPECT_FALSE(o.error.has_value()) << (o.error ? o.error->localizedDescription.toStdString() : "");
            EXPECT_EQ(o.summary, c.summary);
        } else {
            ASSERT_TRUE(o.error.has_value());
            EXPECT_EQ(o.error->code, c.errorCode);
        }
        if (c.after) {
            EXPECT_EQ(c.after(), c.afterExpected);
        }

        const QList<RecordedRequest> requests = server.requests();
        if (c.controller.isEmpty()) {
            EXPECT_TRUE(requests.isEmpty());
            return;
        }
        ASSERT_EQ(requests.size(), 1);
        const RecordedRequest& r = requests.first();
        EXPECT_TRUE(r.signatureValid) << r.refusal.toStdString();
        EXPECT_EQ(r.controller, c.controller);
        EXPECT_EQ(r.action, c.action);
        EXPECT_EQ(r.method, c.method);
        const Items sent = r.method == "GET" ? r.query.mid(3) : r.form;
        EXPECT_EQ(sent, c.wire);
        if (!c.signedData.isEmpty()) {
            EXPECT_EQ(r.signedData, c.signedData);
        }
    }
};

} // namespace
