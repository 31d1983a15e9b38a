// The demo data in English: the table's rules (whole texts, kept texts, patterns and tag lists, users'
// own texts left alone), its reach over every text the demo data, the drawn documents and the
// handlers hold, and what the running server answers an English and a Chinese reader.
#include "testserver/DemoTexts.h"
#include "../resources/SourceTexts.h"
#include "TestServerHarness.h"
#include "foundation/KXConstants.h"
#include "testserver/RequestSignature.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QUrl>

namespace {

// Every text inside a JSON value, values only (keys are names, not texts).
void textsOf(const QJsonValue& value, QStringList* out) {
    // Walks arrays and objects depth first; numbers, booleans and nulls add nothing, and object
    // keys are never collected.
    if (value.isString()) {
        out->append(value.toString());
    } else if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            textsOf(item, out);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            textsOf(it.value(), out);
    }
}

QStringList textsOf(const QJsonValue& value) {
    QStringList out;
    textsOf(value, &out);
    return out;
}

// An unreadable file gives a null value, for which textsOf finds nothing; unparsable content reads
// as an empty object, and a top-level array stays an array.
QJsonValue readJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// ---- the rules, on a small table of its own ----

class DemoTextsRules : public ::testing::Test {
  protected:
    void SetUp() override {
        // A small table of three kinds: kept texts that must never change, whole texts, and
        // patterns whose %1 and %2 take the parts; "%2 和 %1" turns into "%1 and %2", so the parts
        // swap places.
        data.write("_locale/en-us.json", R"({
            "kept": ["购买成功"],
            "texts": {"猫咪上班记": "Cat Goes to Work", "Momo画画": "Momo Draws", "搞笑": "Funny"},
            "patterns": {"签到第%1天，获得%2金币": "Day %1 sign-in: %2 coins",
                         "%1 评论了你的作品": "%1 commented on your comic",
                         "%2 和 %1": "%1 and %2"}
        })");
        // tablePath finds the table under the data folder, which is where SetUp wrote it as
        // _locale/en-us.json.
        ASSERT_TRUE(texts.load(DemoTexts::tablePath(data.path())));
    }
    Harness::DataDir data;
    DemoTexts texts;
};

TEST_F(DemoTextsRules, DemoTextsTurnEnglishAndEverythingElseStaysAsWritten) {
    struct Case {
        const char* text;
        const char* english;
    } const cases[] = {
        {"猫咪上班记", "Cat Goes to Work"},                                // a whole demo text
        {"购买成功", "购买成功"},                                          // kept: the app compares it
        {"签到第3天，获得20金币", "Day 3 sign-in: 20 coins"},              // composed with numbers
        {"Momo画画 评论了你的作品", "Momo Draws commented on your comic"}, // with a demo text inside
        {"Kiki 评论了你的作品", "Kiki commented on your comic"},           // with a Latin name inside
        {"小鹿 评论了你的作品", "小鹿 评论了你的作品"},                    // a user's name: as written
        {"猫咪上班记 和 Momo画画", "Momo Draws and Cat Goes to Work"},     // parts in their English places
        {"%1 和 Momo画画", "Momo Draws and %1"},                           // a part reading "%1" stays
        {"category:original,搞笑", "category:original,Funny"},             // a tag list
        {"搞笑,我的标签", "搞笑,我的标签"},                                // a list with a user's tag
        {"猫咪上班记（我改的）", "猫咪上班记（我改的）"},                  // a renamed demo comic
        {"Cat Goes to Work", "Cat Goes to Work"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts.english(QString::fromUtf8(c.text)), QString::fromUtf8(c.english)) << c.text;

    // Inside replies: every value, never a key.
    const QJsonObject reply{
        {"status", "ok"},
        {"message", QString::fromUtf8("购买成功")},
        {"data", QJsonObject{{QString::fromUtf8("搞笑"),
                              QJsonArray{QString::fromUtf8("猫咪上班记"), 3, QJsonValue()}}}}};
    // The key "搞笑" stays Chinese while the array's text turns English; the number, the null and
    // the kept message pass through unchanged.
    EXPECT_EQ(texts.english(reply).toObject(),
              (QJsonObject{{"status", "ok"},
                           {"message", QString::fromUtf8("购买成功")},
                           {"data", QJsonObject{{QString::fromUtf8("搞笑"),
                                                 QJsonArray{"Cat Goes to Work", 3, QJsonValue()}}}}}));
    // demoTextOf reverses a whole text exactly: "Funny" gives "搞笑", "Funny!" gives nothing.
    EXPECT_EQ(texts.demoTextOf("Funny"), QString::fromUtf8("搞笑"));
    EXPECT_TRUE(texts.demoTextOf(QString::fromUtf8("Funny!")).isEmpty());
}

TEST_F(DemoTextsRules, OnlyEnglishLocalesAskForEnglish) {
    // Only an "en" language part counts, whatever its case, padding or separator; "eng" and
    // "fr-en" do not.
    for (const char* locale : {"en-us", "EN-GB", "en", " en_US "})
        EXPECT_TRUE(DemoTexts::isEnglish(locale)) << locale;
    for (const char* locale : {"zh-cn", "", "eng", "fr-en", "zh-Hans"})
        EXPECT_FALSE(DemoTexts::isEnglish(locale)) << locale;
}

TEST_F(DemoTextsRules, ABrokenTableIsRefusedAndLeavesTheTextsAlone) {
    struct Case {
        const char* why;
        QByteArray contents;
    } const cases[] = {
        {"not JSON", "{\"texts\": "},
        {"a text without English", R"({"texts": {"猫咪": 3}})"},
        {"a pattern without a placeholder", R"({"patterns": {"猫咪": "Cats"}})"},
        {"a kept text with English", R"({"kept": ["猫咪"], "texts": {"猫咪": "Cats"}})"},
    };
    // Each broken file is loaded into the table SetUp already filled: the refusal must explain
    // itself and empty the table, so texts pass through untranslated.
    for (const Case& c : cases) {
        data.write("broken.json", c.contents);
        QString why;
        EXPECT_FALSE(texts.load(data.path() + "/broken.json", &why)) << c.why;
        EXPECT_FALSE(why.isEmpty()) << c.why;
        EXPECT_TRUE(texts.isEmpty()) << c.why;
        EXPECT_EQ(texts.english(QString::fromUtf8("猫咪上班记")), QString::fromUtf8("猫咪上班记")) << c.why;
    }
    // A missing file is refused too, without asking for its reason.
    EXPECT_FALSE(texts.load(data.path() + "/missing.json"));
}

// ---- the table of the demo data ----

class DemoTextsTable : public ::testing::Test {
  protected:
    void SetUp() override {
        QString why;
        // The real table, kept beside the server's default demo data.
        ASSERT_TRUE(texts.load(DemoTexts::tablePath(TestServer::defaultDataDir()), &why))
            << why.toStdString();
    }
    // Fails for each text that an English reader would still read in Chinese.
    void expectEnglish(const QString& text, const QString& where) const {
        // Kept texts are meant to stay Chinese and are not checked.
        if (texts.kept().contains(text))
            return;
        EXPECT_FALSE(DemoTexts::hasChinese(texts.english(text)))
            << where.toStdString() << ": \"" << text.toStdString() << "\" has no English";
    }
    DemoTexts texts;
};

TEST_F(DemoTextsTable, EveryTextOfTheFixturesAndTheDrawnDocumentsHasItsEnglish) {
    int files = 0;
    // Two roots: the data folder without _locale/, the table itself, and the demo folder's user
    // documents, read whole.
    for (const auto& [root, filter] : {std::pair{TestServer::defaultDataDir(), QStringLiteral("_locale/")},
                                       std::pair{TestServer::defaultDemoDir() + "/user", QString()}}) {
        QDirIterator it(root, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(root).relativeFilePath(path);
            if (!filter.isEmpty() && relative.startsWith(filter))
                continue;
            ++files;
            for (const QString& text : textsOf(readJson(path)))
                expectEnglish(text, relative);
        }
    }
    // A lower count would mean the folders were not where expected and the checks above passed on
    // nothing.
    EXPECT_GT(files, 150); // the fixtures, the state seeds and the drawn documents were all read
}

TEST_F(DemoTextsTable, EveryTextTheHandlersWriteHasItsEnglish) {
    // The Chinese string literals written in the server's sources and in the resource generator.
    const SourceTexts::Scan scan =
        SourceTexts::scanFolders(QStringLiteral(TESSEL_SOURCE_DIR), {"testserver", "tools/make-resources"});
    int seen = 0;
    for (const SourceTexts::Key& literal : scan.chineseLiterals) {
        // The generator's own pictures carry their words drawn; only the demo documents' texts count.
        if (literal.place.file.startsWith(QLatin1String("tools/")) &&
            !literal.place.file.endsWith(QLatin1String("DemoContent.cpp")))
            continue;
        ++seen;
        expectEnglish(literal.text, literal.place.where());
    }
    EXPECT_GT(seen, 100);
    // The other direction: no English of the table may itself hold Chinese.
    for (auto it = texts.texts().cbegin(); it != texts.texts().cend(); ++it)
        EXPECT_FALSE(DemoTexts::hasChinese(it.value())) << it.key().toStdString();
}

// ---- the running server ----

using Params = QList<QPair<QString, QString>>;

class DemoTextsReplies : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(texts.load(DemoTexts::tablePath(TestServer::defaultDataDir())));
        // Every call below acts as user 1001 with this token.
        token = server.signIn(1001).toUtf8();
    }

    QJsonObject call(const QByteArray& locale, const QString& controller, const QString& action,
                     const Params& params = {}, bool post = false) {
        const QString query = QStringLiteral("m=Api&c=%1&a=%2").arg(controller, action);
        QByteArray target = "/secure/?" + query.toUtf8();
        QByteArray body;
        // GET parameters append "&key=value" to the target; POST parameters go to the body, the
        // first one without "&": id and title give "id=5001&title=%E6...".
        for (const auto& [key, value] : params)
            (post ? body : target) += (post && body.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(key) +
                                      '=' + QUrl::toPercentEncoding(value);
        // A POST signs the query with its parameters, a GET only the m/c/a query with an empty
        // parameter list.
        const QString data =
            post ? RequestSignature::postData(query, params) : RequestSignature::getData(query, {});
        const QByteArray signature =
            RequestSignature::sign(data, KXConstants::apiAppKey(), KXConstants::apiSigningKey()).toUtf8();
        QByteArray request = (post ? "POST " : "GET ") + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        request += "MAuthorization: " + Harness::auth(signature, token) + "\r\n";
        // An empty locale sends no Locale header at all, for the case of a reader without one.
        if (!locale.isEmpty())
            request += "Locale: " + locale + "\r\n";
        if (post)
            request += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                       QByteArray::number(body.size()) + "\r\n";
        const Harness::RawReply reply =
            Harness::exchange(server.port(), request + "Connection: close\r\n\r\n" + body);
        // EXPECT, not ASSERT: a failed call is reported and its reply still parsed, so the test
        // goes on.
        EXPECT_TRUE(reply.answered && reply.status == 200) << action.toStdString();
        return reply.json();
    }

    QByteArray file(const QString& key) {
        // Files are fetched plainly, with no signature or token.
        return Harness::exchange(server.port(), Harness::get("/files/" + key.toUtf8(), {})).body;
    }

    TestServer server;
    DemoTexts texts;
    QByteArray token;
};

// Every text the English reply carries is the English of the text at the same place of the Chinese
// reply: the two replies differ in their demo texts and nowhere else.
void expectSameReplyInEnglish(const DemoTexts& texts, const QJsonValue& chinese, const QJsonValue& english,
                              const QString& where) {
    if (chinese.isString()) {
        // Kept texts and users' own words pass because their English is the text itself.
        EXPECT_EQ(english.toString(), texts.english(chinese.toString())) << where.toStdString();
    } else if (chinese.isArray()) {
        // The ASSERT returns from this helper only; the rest of the reply is still compared by the
        // caller's other calls.
        ASSERT_EQ(english.toArray().size(), chinese.toArray().size()) << where.toStdString();
        for (qsizetype i = 0; i < chinese.toArray().size(); ++i)
            expectSameReplyInEnglish(texts, chinese.toArray().at(i), english.toArray().at(i),
                                     where + QStringLiteral("[%1]").arg(i));
    } else if (chinese.isObject()) {
        // Both replies must have the same keys: the locale never adds or drops a field.
        EXPECT_EQ(english.toObject().keys(), chinese.toObject().keys()) << where.toStdString();
        const QJsonObject object = chinese.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            expectSameReplyInEnglish(texts, it.value(), english.toObject().value(it.key()),
                                     where + QLatin1Char('.') + it.key());
    } else {
        // Numbers, booleans and nulls must at least keep their type.
        EXPECT_EQ(english.type(), chinese.type()) << where.toStdString();
    }
}

TEST_F(DemoTextsReplies, AnEnglishReaderMeetsNoChineseButWhatUsersWrote) {
    // A user's own words, in Chinese, before anything is read: a seeded comic renamed, a comment, a
    // new nickname. They reach every reader as written.
    const QString title = QString::fromUtf8("我改的新标题");
    const QString comment = QString::fromUtf8("这一格画得真好");
    const QString nickname = QString::fromUtf8("会画画的小鹿");
    const QStringList written{title, comment, nickname};
    // All three writes go through an English reader, and still must stay as written for every
    // reader.
    ASSERT_EQ(call("en-us", "Comic", "comic_edit", {{"id", "5001"}, {"title", title}}, true).value("status"),
              "ok");
    ASSERT_EQ(call("en-us", "Comic", "comment_add", {{"comic_id", "5002"}, {"message", comment}}, true)
                  .value("status"),
              "ok");
    ASSERT_EQ(call("en-us", "User", "user_edit", {{"nickname", nickname}}, true).value("status"), "ok");

    struct Row {
        const char* controller;
        const char* action;
        Params params;
        const char* chinese; // a text the Chinese reply carries today
        const char* english; // its English in the English reply
    };
    // Each row names one text the Chinese reply carries and the English the English reply must
    // carry in its place.
    const Row rows[] = {
        {"Task", "my_task", {}, "发布一篇漫画", "Publish a comic"},
        {"User", "user_profile", {}, "会画画的小鹿", "会画画的小鹿"},
        {"User", "user_info", {{"user_id", "1003"}}, "人气画手", "Popular Artist"},
        {"User",
         "achievement_list",
         {{"type", "day_sign"}},
         "签到第1天，获得10金币",
         "Day 1 sign-in: 10 coins"},
        {"Notification",
         "notification_category_page",
         {{"type", "1"}},
         "Momo画画 评论了你的作品",
         "Momo Draws left a comment"},
        {"Notification",
         "notification_category_page",
         {{"type", "5"}},
         "Kiki 送了你一份礼物",
         "Kiki sent you a gift"},
        {"ShopItem", "main_page", {{"user_id", "1001"}}, "限时兑换", "Limited"},
        {"ShopItem",
         "shop_item",
         {{"user_id", "1001"}, {"type_id", "3"}, {"page_id", "1"}},
         "Tessel 马克杯",
         "Tessel Mug"},
        {"ShopItem", "city_info", {{"city_id", "0"}}, "上海市", "Shanghai"},
        {"CloudPackage", "featured_page", {}, "夏日贴纸", "Summer Pack"},
        {"CloudPackage", "category_page_diy", {}, "校园服装", "School Clothes"},
        {"CloudPackage", "my_package", {}, "服装", "服装"},
        {"Spdiy", "package_category_list_shop", {{"category", "4"}}, "学院风外套", "College Jacket"},
        {"User", "tag_list", {}, "萌宠", "Pets"},
        {"User", "pendant_list", {{"page", "1"}}, "星星光环", "Star Halo"},
        {"Comic", "comic_index_new", {}, "编辑推荐", "Editors' Picks"},
        {"App", "featured_news", {}, "本周精选", "Picks of the week"},
        {"Comic", "topic_list", {}, "猫星人", "Cat People"},
        {"App", "getNewsInfo", {{"news_id", "801"}}, "冬日画画挑战开始啦", "The winter challenge is on"},
        {"User", "user_luck", {}, "今天适合画画，灵感满满。", "A good day to draw: ideas everywhere."},
        {"Comic", "comic_info", {{"id", "5001"}}, "我改的新标题", "我改的新标题"},
        {"Comic", "comic_info", {{"id", "5004"}}, "我的同桌是吸血鬼", "Vampire Pal"},
        {"Comic", "comment_list", {{"comic_id", "5002"}}, "这一格画得真好", "这一格画得真好"},
        {"Comic", "group_info", {{"id", "9001"}}, "上班族日常", "Office Life"},
        {"Comic", "comic_list", {{"category", "all"}, {"sort", "latest"}}, "雨天的便利店", "Rainy Store"},
    };
    const QSet<QString> kept = texts.kept();
    for (const Row& row : rows) {
        const QString where = QStringLiteral("%1/%2").arg(row.controller, row.action);
        SCOPED_TRACE(where.toStdString());
        // The same request twice, differing only in the Locale header.
        const QJsonObject chinese = call("zh-cn", row.controller, row.action, row.params);
        const QJsonObject english = call("en-us", row.controller, row.action, row.params);
        ASSERT_EQ(chinese.value("status"), "ok") << QJsonDocument(chinese).toJson().toStdString();
        EXPECT_TRUE(textsOf(chinese).contains(QString::fromUtf8(row.chinese)));
        EXPECT_TRUE(textsOf(english).contains(QString::fromUtf8(row.english)));
        // Any Chinese left in the English reply must be a kept text or one of the three written
        // above.
        for (const QString& text : textsOf(english))
            EXPECT_TRUE(!DemoTexts::hasChinese(text) || kept.contains(text) || written.contains(text))
                << text.toStdString();
        expectSameReplyInEnglish(texts, chinese, english, where);
    }
    // Without a locale the texts are as kept, as for a Chinese reader.
    const QStringList plain = textsOf(call({}, "Task", "my_task"));
    EXPECT_TRUE(plain.contains(QString::fromUtf8("发布一篇漫画")));
}

TEST_F(DemoTextsReplies, ASearchFindsDemoComicsByTheWordsTheReaderReads) {
    // The ids of the comics a keyword search finds for a reader of the given locale.
    const auto found = [this](const QByteArray& locale, const char* keyword) {
        QList<qint64> ids;
        const QJsonObject reply = call(locale, "Comic", "comic_search_new",
                                       {{"keyword", QString::fromUtf8(keyword)}, {"page", "1"}});
        for (const QJsonValue& comic : reply.value("data").toObject().value("comic_list").toArray())
            ids.append(comic.toObject().value("comic_id").toVariant().toLongLong());
        return ids;
    };
    // English words find the demo comic only for an English reader; the stored Chinese words find
    // it for both.
    EXPECT_EQ(found("en-us", "vampire"), QList<qint64>{5004});
    EXPECT_EQ(found("en-us", "吸血鬼"), QList<qint64>{5004}); // the stored words still find it
    EXPECT_TRUE(found("zh-cn", "vampire").isEmpty());
    EXPECT_EQ(found("zh-cn", "吸血鬼"), QList<qint64>{5004});
}

TEST_F(DemoTextsReplies, ADemoDocumentReadsInTheLocaleOfTheReplyThatNamedIt) {
    // The reply names the document's file key; the file fetched right after it reads in that
    // reply's locale.
    const auto documentOf = [this](const QByteArray& locale) {
        const QJsonObject comic = call(locale, "Comic", "comic_info", {{"id", "5002"}});
        const QString key = comic.value("data").toObject().value("data_json").toString();
        EXPECT_FALSE(key.isEmpty());
        return std::pair{key, QJsonDocument::fromJson(file(key)).object()};
    };
    const auto [key, english] = documentOf("en-us");
    EXPECT_EQ(english.value("title").toString(), "Rainy Store");
    // The intro composes the translated title inside its own sentence, curly quotes included.
    EXPECT_EQ(english.value("intro").toString(), QString::fromUtf8("A story about “Rainy Store”."));
    const QStringList englishTexts = textsOf(english);
    EXPECT_GT(englishTexts.size(), 10);
    for (const QString& text : englishTexts)
        EXPECT_FALSE(DemoTexts::hasChinese(text)) << text.toStdString();

    // Back in Chinese: the next reply names it for a Chinese reader, and the page texts are as drawn.
    const QJsonObject chinese = documentOf("zh-cn").second;
    EXPECT_EQ(chinese.value("title").toString(), QString::fromUtf8("雨天的便利店"));
    expectSameReplyInEnglish(texts, chinese, english, key);

    // Once its author saved it, the document is theirs and served as written to everyone.
    QJsonObject saved = chinese;
    // The title put in is the Chinese one already, so the file's content stays the same; what
    // changes is that it is now saved as the author's.
    saved.insert("title", QString::fromUtf8("雨天的便利店"));
    ASSERT_TRUE(server.putUserFile(key, QJsonDocument(saved).toJson()));
    // Once saved, even an English reader gets the title as written.
    EXPECT_EQ(documentOf("en-us").second.value("title").toString(), QString::fromUtf8("雨天的便利店"));
}

} // namespace
