// The reader page's script template without a web view: each placeholder's value, the one-pass
// filling with quoted and bare placeholders, the document address and the tag names.
#include "reader/KXReaderTemplate.h"
#include "core/AppConfig.h"
#include "core/Bundle.h"
#include "store/JSComic.h"

#include <gtest/gtest.h>

namespace {

// Placeholders in both quoted and bare positions. $GOBACK has no closing dollar, and the cases
// below show that spelling filled when a series place is known and kept when none is.
const char* const kFlags =
    R"(A="$AUTHOR$";S=$ISSELF$;G=$GROUPID$;H=$HASCHAPTERS$;L=$CANLIKE$;F="$FOLLOW$";X="$GENDER$";P="$GOBACK";N="$GONEXT$")";

class ReaderTemplate : public ::testing::Test {
  protected:
    void SetUp() override {
        // The salt override is what the expected $JSONID$ digest depends on. Overrides are cleared
        // again in TearDown.
        AppConfig::setOverride(QStringLiteral("api/comic_id_salt"), QStringLiteral("0123456789abcdef"));
        context.localURL = QStringLiteral("http://localhost:4321/");
        context.userFilesBase = QStringLiteral("http://cdn.test/");
        context.publicFilesBase = QStringLiteral("https://public.test/res/");
        // The signed-in user equals author_id, so this comic counts as the user's own.
        context.signedInUserId = 77;
        comic.comic_id = 123;
        comic.author_id = 77;
        // The line break is expected to vanish from the filled author text.
        comic.nickname = QStringLiteral("Amy\nLee");
        comic.group_id = 0;
        comic.has_like = 1;
        comic.has_follow = 1;
        comic.sex = 1;
        comic.data_json = QStringLiteral("app/comics/jsons/j.json");
        comic.tags = QStringLiteral("category:joke,locale:en,category:joke");
        comic.checkValueNull();
    }
    void TearDown() override { AppConfig::clearOverrides(); }

    // Looks up one placeholder's value from values(). A missing entry yields "<not replaced>",
    // which is how the tests spot a placeholder left for the page.
    QString value(const QString& placeholder, const QString& mode = QStringLiteral("published")) const {
        for (const auto& [name, v] : KXReaderTemplate::values(comic, mode, context))
            if (name == placeholder)
                return v;
        return QStringLiteral("<not replaced>");
    }

    JSComic comic;
    KXReaderTemplate::Context context;
};

TEST_F(ReaderTemplate, FlagsOfAComicAndItsPlaceInTheSeries) {
    struct Case {
        const char* name;
        std::optional<QPair<int, int>> place; // index, count
        const char* filled;
    };
    // Base flags: same author gives S true, and group 0 gives H false. has_like 1 gives L false,
    // has_follow 1 gives F "0", and sex 1 is male.
    const Case cases[] = {
        {"no menu yet", std::nullopt,
         R"(A="AmyLee";S=true;G=0;H=false;L=false;F="0";X="male";P="$GOBACK";N="$GONEXT$")"},
        {"the middle of three", QPair<int, int>(1, 3),
         R"(A="AmyLee";S=true;G=0;H=false;L=false;F="0";X="male";P="1";N="1")"},
        {"the last of three", QPair<int, int>(2, 3),
         R"(A="AmyLee";S=true;G=0;H=false;L=false;F="0";X="male";P="1";N="0")"},
        {"the first of three", QPair<int, int>(0, 3),
         R"(A="AmyLee";S=true;G=0;H=false;L=false;F="0";X="male";P="0";N="1")"},
        // Not in its series' menu: neither way leads anywhere.
        {"not in the menu", QPair<int, int>(-1, 3),
         R"(A="AmyLee";S=true;G=0;H=false;L=false;F="0";X="male";P="0";N="0")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For index i of n, P is "1" when i > 0 and N is "1" when i < n-1. Index -1 gives "0" both
        // ways, and no place leaves both placeholders in the text.
        context.seriesPlace = c.place;
        EXPECT_EQ(KXReaderTemplate::fill(kFlags, KXReaderTemplate::values(comic, "published", context)),
                  QString::fromUtf8(c.filled));
    }
}

TEST_F(ReaderTemplate, FlagsOfAnotherUsersComicInASeries) {
    // Every flag flips: another author, a group (so H is true), not liked, not followed, and sex 2
    // is female.
    comic.author_id = 5;
    comic.group_id = 42;
    comic.has_like = 0;
    comic.has_follow = 0;
    comic.sex = 2;
    EXPECT_EQ(KXReaderTemplate::fill(kFlags, KXReaderTemplate::values(comic, "published", context)),
              R"(A="AmyLee";S=false;G=42;H=true;L=true;F="1";X="female";P="$GOBACK";N="$GONEXT$")");
    // Nobody signed in owns nothing, not even a comic whose author the server left out.
    comic.author_id = 0;
    // With no one signed in, an author id of 0 that equals the signed-in id 0 still does not make
    // the comic the user's own.
    context.signedInUserId = 0;
    EXPECT_EQ(value("$ISSELF$"), "false");
}

TEST_F(ReaderTemplate, JsonIdIsTheSaltedDigestOfTheComicId) {
    // Depends on the salt set in SetUp and on comic id 123; changing either changes the expected
    // text.
    EXPECT_EQ(value("$JSONID$"), "7dc700b1031adae4ec1f17fbec169a58");
}

TEST_F(ReaderTemplate, TheDocumentAddressJoinsItsBaseAsAnAddress) {
    struct Case {
        QString dataJson;
        QString mode;
        QString base;
        QString expected;
    };
    // Base and path are joined with one slash between them, draft mode uses the local URL, and an
    // empty mode counts as published. Segments are percent-encoded. Any path that could climb out
    // of its base, a full address, or an empty path gives an empty string.
    const QList<Case> cases{
        {"app/comics/jsons/j.json", "published", "http://cdn.test/",
         "http://cdn.test/app/comics/jsons/j.json"},
        {"/app/comics/jsons/j.json", "published", "http://cdn.test/",
         "http://cdn.test/app/comics/jsons/j.json"},
        {"app/comics/jsons/j.json", "published", "https://cdn.test/u",
         "https://cdn.test/u/app/comics/jsons/j.json"},
        {"app/comics/jsons/j.json", "draft", "http://cdn.test/",
         "http://localhost:4321/app/comics/jsons/j.json"},
        {"app/comics/jsons/j.json", "", "http://cdn.test/", "http://cdn.test/app/comics/jsons/j.json"},
        // Each segment names its own file.
        {"app/comics/jsons/a b#c?.json", "published", "http://cdn.test/",
         "http://cdn.test/app/comics/jsons/a%20b%23c%3F.json"},
        // Nothing outside the base is ever named, also with escapes the page's fetch would decode.
        {"app/../../etc/passwd", "published", "http://cdn.test/", ""},
        {"%2e%2e/elsewhere/doc.json", "published", "http://cdn.test/", ""},
        {"%2E%2e/elsewhere/doc.json", "published", "http://cdn.test/", ""},
        {"app/..%2f..%2felsewhere/doc.json", "published", "http://cdn.test/", ""},
        {"app%2f..%2f..%2felsewhere%2fdoc.json", "published", "http://cdn.test/", ""},
        {"app\\..\\elsewhere\\doc.json", "published", "http://cdn.test/", ""},
        {"app%5c..%5celsewhere%5cdoc.json", "published", "http://cdn.test/", ""},
        {"%252e%252e/elsewhere/doc.json", "draft", "http://cdn.test/", ""},
        {"http://evil.test/j.json", "published", "http://cdn.test/", ""},
        {"", "published", "http://cdn.test/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.dataJson + " " + c.mode).toStdString());
        comic.data_json = c.dataJson;
        context.userFilesBase = c.base;
        EXPECT_EQ(value("$DATAPATH$", c.mode), c.expected);
    }
}

TEST_F(ReaderTemplate, TagNames) {
    struct Case {
        QString tags;
        QString names;
    };
    // Repeated categories are named once and locale tags are dropped. No tags at all gives Serial,
    // while only locale tags gives an empty string.
    const QList<Case> cases{
        {"category:joke,locale:en,category:joke", "Jokes"},
        {"", "Serial"},
        {"category:joke,category:love", "Jokes,Love"},
        {"locale:zh", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags.toStdString());
        EXPECT_EQ(KXReaderTemplate::tagNames(c.tags), c.names);
    }
}

TEST_F(ReaderTemplate, EveryOtherPlaceholder) {
    context.environment = QStringLiteral("uat");
    context.appVersion = QStringLiteral("2.6.0");
    context.locale = QStringLiteral("zh-Hans");
    comic.group_name = QStringLiteral("Daily");
    comic.likes = 12;
    comic.views = 300;
    comic.comments = 4;
    comic.has_favorite = 1;
    comic.avatar = QStringLiteral("app/users/avatars/a.jpg");
    // BGPATH is the user files base followed by app/comics/bgs/. The two file-store prefixes are
    // the bases passed in, unchanged.
    const QList<QPair<QString, QString>> expected{
        {"$ENV$", "uat"},
        {"$VERSION$", "2.6.0"},
        {"$LOCALURL$", "http://localhost:4321/"},
        {"$PATHPREFIX$", "/app/resources/"},
        {"$BGPATH$", "http://cdn.test/app/comics/bgs/"},
        {"$GROUPNAME$", "Daily"},
        {"$QINIUPATHPREFIX$", "http://cdn.test/"},
        {"$PUBLICPATHPREFIX$", "https://public.test/res/"},
        {"$LOCALE$", "zh-Hans"},
        {"$MODE$", "published"},
        {"$DEVICE$", "mobile"},
        {"$FONTPATH$", "/app/fonts/"},
        {"$LIKES$", "12"},
        {"$VIEWS$", "300"},
        {"$COMMENTS$", "4"},
        {"$AVATAR$", "app/users/avatars/a.jpg"},
        {"$FAVORITE$", "1"},
        {"$QUALITY$", "hd"},
        {"$COMMENTSDATA$", "[]"},
    };
    for (const auto& [name, v] : expected) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(value(name), v);
    }
    // An empty mode is filled as published.
    EXPECT_EQ(value("$MODE$", ""), "published");
    // Without an avatar the placeholder stays for the page to see.
    comic.avatar = QString();
    EXPECT_EQ(value("$AVATAR$"), "<not replaced>");
}

TEST_F(ReaderTemplate, FillingEscapesTextAndAllowsOnlyNumbersBare) {
    // $S$ holds another placeholder's name, to show that a filled value is never scanned again.
    const KXReaderTemplate::Values values{
        {"$A$", "say \"hi\" it's `x` \\ ${y}\nnext\u2028"},
        {"$N$", "12"},
        {"$B$", "true"},
        {"$X$", "1;alert(1)"},
        {"$S$", "$N$"}, // a value is never filled again
    };
    struct Case {
        QString text;
        QString filled;
    };
    // In quotes or backticks, quotes, backslashes, newlines and U+2028 are escaped, and backticks
    // also escape ${. Bare placeholders take only numbers and true; other text becomes null.
    // Comments, escaped quotes and unknown placeholders are left as they are.
    const QList<Case> cases{
        {R"(d="$A$")", R"(d="say \"hi\" it\'s \`x\` \\ ${y}\nnext\u2028")"},
        {R"(s='$A$')", R"(s='say \"hi\" it\'s \`x\` \\ ${y}\nnext\u2028')"},
        {"t=`$A$`", R"(t=`say \"hi\" it\'s \`x\` \\ \${y}\nnext\u2028`)"},
        {"n=$N$;b=$B$", "n=12;b=true"},
        {"x=$X$;a=$A$", "x=null;a=null"},
        {R"(x="$X$")", R"t(x="1;alert(1)")t"},
        {R"(s="$S$";n=$N$)", R"(s="$N$";n=12)"},
        // Comments are left alone, and a quote inside one starts no string.
        {"// it's $A$\nn=$N$", "// it's $A$\nn=12"},
        {"/* \"$A$ */ n=$N$", "/* \"$A$ */ n=12"},
        // An escaped quote does not end the string.
        {R"(q="\"$N$")", R"(q="\"12")"},
        {"u=$UNKNOWN$;p=\"$GOBACK\"", "u=$UNKNOWN$;p=\"$GOBACK\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(KXReaderTemplate::fill(c.text, values), c.filled);
    }
}

TEST_F(ReaderTemplate, TheAppsTemplateFillsIntoAScriptWithoutPlaceholdersLeft) {
    comic.avatar = QStringLiteral("a.jpg");
    context.seriesPlace = QPair<int, int>(0, 2);
    // Fills the app's own template with values(). Lines starting with // are skipped in the check
    // because comments are never filled.
    const QString script = KXReaderTemplate::script(comic, "published", context);
    ASSERT_NE(script, KXReaderTemplate::kFailedScript);
    EXPECT_TRUE(script.contains(R"(author: "AmyLee")"));
    EXPECT_TRUE(script.contains(R"(dataPath: "http://cdn.test/app/comics/jsons/j.json")"));
    EXPECT_TRUE(script.contains("groupId: 0,"));
    EXPECT_TRUE(script.contains(R"(goBack: "0")"));
    EXPECT_TRUE(script.contains(R"(goNext: "1")"));
    const QStringList lines = script.split('\n');
    for (const QString& line : lines) {
        if (line.trimmed().startsWith("//"))
            continue;
        EXPECT_FALSE(line.contains('$')) << line.toStdString();
    }
}

TEST_F(ReaderTemplate, AnUnreadableTemplateGivesTheFailedScript) {
    // With no template at this path, script() returns the fixed failure text. The path is emptied
    // again afterwards so later tests do not inherit it.
    Bundle::setResourcesPath(QStringLiteral("/nonexistent-resources"));
    EXPECT_EQ(KXReaderTemplate::script(comic, "published", context), "var failed = true;");
    Bundle::setResourcesPath(QString());
}

} // namespace
