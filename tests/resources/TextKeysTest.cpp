// The keys the app's sources look up against the translation tables as written in the repository:
// each key is in the tables, each key an English user would otherwise see as it is (Chinese, or a
// raw upper-case or run-together key like "·LONG_PRESS_TO_SORT") has an English text, and no
// Chinese text reaches the screen without going through a key.
#include "SourceTexts.h"
#include "core/Localization.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

struct Entry {
    QString translation;
    bool finished = false;
};
// context → source → entry
using Table = QHash<QString, QHash<QString, Entry>>;

Table readTable(const QString& language) {
    Table table;
    QFile file(QStringLiteral(TESSEL_SOURCE_DIR "/resources/translations/tessel_") + language +
               QStringLiteral(".ts"));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const bool unfinished =
                xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            table[context][source] = {xml.readElementText(), !unfinished};
        }
    }
    EXPECT_FALSE(xml.hasError()) << language.toStdString() << ": " << xml.errorString().toStdString();
    return table;
}

const SourceTexts::Scan& appScan() {
    static const SourceTexts::Scan scan =
        SourceTexts::scanFolders(QStringLiteral(TESSEL_SOURCE_DIR), {"Classes", "platform", "app"});
    return scan;
}

// How a key reads to an English user without the English table.
enum class KeyKind {
    Words,   // English as it stands ("Cancel", "Sign in")
    Chinese, // "注册"
    Raw,     // upper case with an underscore or of three letters or more: "CANCEL", "·LONG_PRESS_TO_SORT"
    RunTogether, // words run together whose Chinese text is words: "ComicRank", "Comment2" (others name
                 // pictures, "exitGuide" → "exitGuide_zh", and keep their name)
};

KeyKind kindOf(const QString& key, const QString& chinese) {
    if (SourceTexts::hasChinese(key))
        return KeyKind::Chinese;
    static const QRegularExpression leading(QStringLiteral("^[^A-Za-z]+"));
    const QString bare = QString(key).remove(leading);
    static const QRegularExpression upper(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    if (upper.match(bare).hasMatch() && (bare.size() >= 3 || bare.contains(QLatin1Char('_'))))
        return KeyKind::Raw;
    static const QRegularExpression runTogether(QStringLiteral("^[A-Za-z0-9_%@]+$"));
    static const QRegularExpression joint(QStringLiteral("[a-z][A-Z]|[A-Za-z][0-9]|_"));
    if (runTogether.match(bare).hasMatch() && joint.match(bare).hasMatch() &&
        SourceTexts::hasChinese(chinese))
        return KeyKind::RunTogether;
    return KeyKind::Words;
}

// "%@", "%ld", "%1", "{VALUE}"... in a text, sorted.
QStringList placeholders(const QString& text) {
    static const QRegularExpression placeholder(
        QStringLiteral("%(?:@|l?l?[dfusxz]d?|\\.\\d+f|\\d)|\\{[A-Z]+\\}"));
    QStringList found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    found.sort();
    return found;
}

struct Site {
    const char* file;
    const char* text; // the call's argument, or the literal
};

// KXLocalizedString calls whose key the sources cannot show: texts from the server (titles and names,
// which the tables hold when they are the app's own; names of material items), and keys handed on
// from elsewhere (the intro's captions, marked where they are listed; the part catalogue's names; a
// guide picture's name).
const Site kKeysFromElsewhere[] = {
    {"Classes/discovery/KXTopicDetailController.cpp", "topic->topic_name.value_or(QString())"},
    {"Classes/discovery/KXTopicDetailController.cpp", "topic->intro.value_or(QString())"},
    {"Classes/discovery/KXTopicDetailViewController.cpp", "topic.topic_name.value_or(QString())"},
    {"Classes/discovery/KXTopicDetailViewController.cpp", "m_topic->topic_name.value_or(QString())"},
    {"Classes/discovery/KXTopicDetailViewController.cpp", "m_topic->intro.value_or(QString())"},
    {"Classes/feeds/KXFeedShare.cpp", "title"},
    // The Daily tab's button titles, marked KX_TEXT where the rules choose them (KXDailyTaskRules.cpp).
    {"Classes/rewards/KXDailyTodayCell.cpp", "look.title"},
    {"Classes/reader/KXWebViewController.cpp", "m_newsInfo->title.value_or(QString())"},
    {"Classes/works/KXMyViewControllerActions.cpp", "comic->title.value_or(QString())"},
    {"Classes/editor_screen/KXDrawGridCell.cpp", "gridItemText(dataArray().at(i), \"name\")"},
    {"Classes/account/KXAnimeView.cpp", "pictureKey(figure)"},
    {"Classes/account/KXDrawUserMaskView.cpp", "key"},
    {"Classes/workshop/KXDIYResViewModel.cpp", "key"},
    {"Classes/workshop/KXDIYViewController.cpp", "item.key"},
};

// Chinese literals that never reach the screen in the app: analytics page names, words of the
// server's replies the code compares with, place names a location or an address is matched against, a
// picture's name, and the text shared to Sina Weibo.
const Site kUnshownChinese[] = {
    {"Classes/account/KXAssociationViewController.h", "账号绑定"},
    {"Classes/discovery/KXCategoryScreens.cpp", "分类列表"},
    {"Classes/discovery/KXDiscoveryLogic.cpp", "作者排行"},
    {"Classes/discovery/KXDiscoveryLogic.cpp", "点赞排行"},
    {"Classes/discovery/KXDiscoveryLogic.cpp", "吐槽排行"},
    {"Classes/discovery/KXTopicDetailViewController.h", "画题详情"},
    {"Classes/feeds/KXComicListViewController.cpp", "漫画列表"},
    {"Classes/mall/KXMItemDetailViewController.cpp", "商品详情"},
    {"Classes/mall/KXMallClassifyController.cpp", "商城分类"},
    {"Classes/mall/KXMallViewController.cpp", "商城首页"},
    {"Classes/feeds/KXSquareViewController.cpp", "广场"},
    {"Classes/rewards/KXDailyViewController.h", "日常"},
    {"Classes/rewards/KXMyTaskTableViewController.h", "我的任务"},
    {"Classes/series/KXComicGroupViewController.h", "用户集"},
    {"Classes/shell/StartViewController.h", "启动页"},
    {"Classes/shop/KXShopBaseViewController.cpp", "素材商店"},
    {"Classes/mall/KXMyGoldViewController.cpp", "我的金币"},
    {"Classes/mall/KXMyAccountTableViewController.cpp", "我的账户"},
    {"Classes/social/FollowListViewController.cpp", "我的关注"},
    {"Classes/social/KXMessageTableController.cpp", "信息"},
    {"Classes/social/SomeoneViewController.cpp", "用户信息"},
    {"Classes/workshop/KXCharactersViewController.cpp", "我的角色"},
    {"Classes/workshop/KXDIYViewController.cpp", "创建角色diy"},

    {"Classes/feeds/KXFeaturedRows.cpp", "人气"},
    {"Classes/feeds/KXFeedsLogic.cpp", "人气"},
    {"Classes/feeds/KXFeedsLogic.cpp", "市"},
    {"Classes/shop/KXSPDIYShop.cpp", "金币不够"},
    {"Classes/shop/KXSPDIYShop.cpp", "操作成功"},

    {"Classes/shell/AppDelegate.cpp", "香港"},
    {"Classes/shell/AppDelegate.cpp", "澳门"},
    {"Classes/shell/AppDelegate.cpp", "澳門"},
    {"Classes/shell/AppDelegate.cpp", "台湾"},
    {"Classes/shell/AppDelegate.cpp", "台灣"},

    {"Classes/account/KXLogin3rdController.cpp", "标题线"},
    {"Classes/feeds/KXSubfieldController.cpp", "标题线"},
    {"Classes/series/KXSeriesLists.cpp", "标题线"},

    {"Classes/social/KXShareManager.cpp", "《%1》%2"},
};

bool listed(const Site* sites, size_t count, const QString& file, const QString& text) {
    for (size_t i = 0; i < count; ++i)
        if (file == QLatin1String(sites[i].file) && text == QString::fromUtf8(sites[i].text))
            return true;
    return false;
}

class TextKeys : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        zh = new Table(readTable(QStringLiteral("zh-Hans")));
        en = new Table(readTable(QStringLiteral("en")));
    }
    static void TearDownTestSuite() {
        delete zh;
        delete en;
    }
    void TearDown() override { Localization::unload(); }
    static QHash<QString, Entry> chinese() { return zh->value(QString::fromLatin1(Localization::kContext)); }
    static QHash<QString, Entry> english() { return en->value(QString::fromLatin1(Localization::kContext)); }
    static Table* zh;
    static Table* en;
};
Table* TextKeys::zh = nullptr;
Table* TextKeys::en = nullptr;

TEST(SourceTexts, ReadsKeysFromCallsMarksAndNames) {
    const QString text = QStringLiteral(R"(
        const char* const kTitle = "Save";
        const QString kHint = QStringLiteral("长按" "排序");
        const char* const kTabs[] = {"CHAR", "PROP"};
        struct Row { const char* title; const char* image; } rows[] = {{KX_TEXT("Featured"), "featured"}};
        void f(bool on, const QString& name) {
            label->setText(KXLocalizedString(on ? "On" : "Off"));   // KXLocalizedString("Ignored")
            label->setText(KXLocalizedString(kTitle) + KXLocalizedString(kHint));
            label->setText(KXLocalizedString(kTabs[1]));
            /* KXLocalizedString("Ignored too") */
            label->setText(KXLocalizedString(name));
            KXLog("日志 %@", name);
            label->setText(QStringLiteral("注册"));
        })");
    const SourceTexts::Scan scan = SourceTexts::scanText(text, QStringLiteral("a/Screen.cpp"));
    QStringList keys;
    for (const SourceTexts::Key& key : scan.keys)
        keys.append(key.text);
    keys.sort();
    EXPECT_EQ(keys,
              QStringList({"CHAR", "Featured", "Off", "On", "PROP", "Save", QString::fromUtf8("长按排序")}));
    // The file holds a KX_TEXT mark, so a name it cannot read is taken for a marked table's.
    EXPECT_TRUE(scan.unresolved.isEmpty());
    ASSERT_EQ(scan.chineseLiterals.size(), 1);
    EXPECT_EQ(scan.chineseLiterals.first().text, QString::fromUtf8("注册"));
    EXPECT_EQ(scan.chineseLiterals.first().place.where(), "a/Screen.cpp:13");

    const SourceTexts::Scan unmarked = SourceTexts::scanText(
        QStringLiteral("void g(const QString& s) { l->setText(KXLocalizedString(s)); }"),
        QStringLiteral("b.cpp"));
    ASSERT_EQ(unmarked.unresolved.size(), 1);
    EXPECT_EQ(unmarked.unresolved.first().argument, "s");
}

TEST_F(TextKeys, TheSourcesNameKeysThroughoutTheApp) {
    // The scan reads the app itself: hundreds of keys, Chinese ones among them.
    EXPECT_GT(appScan().keys.size(), 500);
    int chineseKeys = 0;
    for (const SourceTexts::Key& key : appScan().keys)
        chineseKeys += SourceTexts::hasChinese(key.text) ? 1 : 0;
    EXPECT_GT(chineseKeys, 20);
}

TEST_F(TextKeys, EveryKeyOfTheSourcesIsInTheTables) {
    const QHash<QString, Entry> table = chinese();
    ASSERT_FALSE(table.isEmpty());
    for (const SourceTexts::Key& key : appScan().keys) {
        const auto it = table.constFind(key.text);
        EXPECT_TRUE(it != table.cend() && it->finished && !it->translation.isEmpty())
            << key.place.where().toStdString() << ": \"" << key.text.toStdString()
            << "\" has no finished text in tessel_zh-Hans.ts";
    }
}

TEST_F(TextKeys, KeysThatAreNoEnglishHaveEnglishTexts) {
    const QHash<QString, Entry> chineseTable = chinese();
    const QHash<QString, Entry> englishTable = english();
    QHash<QString, QString> keys; // key → where it is used or kept
    for (const SourceTexts::Key& key : appScan().keys)
        keys.insert(key.text, key.place.where());
    for (auto it = chineseTable.cbegin(); it != chineseTable.cend(); ++it)
        if (!keys.contains(it.key()))
            keys.insert(it.key(), QStringLiteral("tessel_zh-Hans.ts"));
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const KeyKind kind = kindOf(it.key(), chineseTable.value(it.key()).translation);
        if (kind == KeyKind::Words)
            continue;
        const Entry entry = englishTable.value(it.key());
        SCOPED_TRACE(it.value().toStdString() + ": \"" + it.key().toStdString() + "\"");
        EXPECT_TRUE(entry.finished && !entry.translation.trimmed().isEmpty()) << "no English text";
        // A run-together name may stand ("WeChat"); a raw key may not.
        if (kind == KeyKind::Raw)
            EXPECT_NE(entry.translation, it.key());
    }
    for (auto it = englishTable.cbegin(); it != englishTable.cend(); ++it) {
        EXPECT_FALSE(SourceTexts::hasChinese(it->translation)) << it.key().toStdString();
        EXPECT_TRUE(chineseTable.contains(it.key()))
            << it.key().toStdString() << " is only in the English table";
    }
}

TEST_F(TextKeys, TranslationsKeepTheKeysPlaceholders) {
    for (const Table* table : {zh, en}) {
        for (auto context = table->cbegin(); context != table->cend(); ++context) {
            for (auto it = context->cbegin(); it != context->cend(); ++it) {
                const QStringList wanted = placeholders(it.key());
                if (!wanted.isEmpty())
                    EXPECT_EQ(placeholders(it->translation), wanted)
                        << it.key().toStdString() << " → " << it->translation.toStdString();
            }
        }
    }
}

// Through the compiled English table, as the app loads it for an English user.
TEST_F(TextKeys, AnEnglishUserSeesNoChineseKey) {
    ASSERT_TRUE(Localization::load(QStringLiteral("en")));
    for (const SourceTexts::Key& key : appScan().keys) {
        if (SourceTexts::hasChinese(key.text))
            EXPECT_FALSE(SourceTexts::hasChinese(KXLocalizedString(key.text)))
                << key.place.where().toStdString() << ": " << key.text.toStdString();
    }
    EXPECT_EQ(KXLocalizedString(QString::fromUtf8("·LONG_PRESS_TO_SORT")),
              QString::fromUtf8("· Hold and drag to sort"));
}

TEST_F(TextKeys, EveryKeyCanBeReadFromTheSources) {
    for (const SourceTexts::Call& call : appScan().unresolved)
        EXPECT_TRUE(listed(kKeysFromElsewhere, std::size(kKeysFromElsewhere), call.place.file, call.argument))
            << call.place.where().toStdString() << ": KXLocalizedString(" << call.argument.toStdString()
            << ") takes a key the sources do not show: write the literal, a constant set to it, "
               "or mark the table's texts with KX_TEXT";
}

TEST_F(TextKeys, ChineseTextsReachTheScreenOnlyThroughKeys) {
    for (const SourceTexts::Key& literal : appScan().chineseLiterals)
        EXPECT_TRUE(listed(kUnshownChinese, std::size(kUnshownChinese), literal.place.file, literal.text))
            << literal.place.where().toStdString() << ": \"" << literal.text.toStdString()
            << "\" is shown without KXLocalizedString, so an English user reads Chinese";
}

} // namespace
