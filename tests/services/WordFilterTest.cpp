/*
 * Tests WordFilter, which replaces each listed word in a text with one star per character. It
 * matches Latin letters without regard to case, prefers the longest word and counts a surrogate
 * pair as one character. Its word list can be set directly or loaded lazily from a resource file
 * under Bundle's resources path. preload loads the list on the global thread pool while other
 * threads filter.
 */
#include "services/WordFilter.h"
#include "core/Bundle.h"
#include "core/Dispatch.h"
#include "support/TestHome.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(WordFilter, MasksListedWords) {
    WordFilter filter;
    // Listed words are trimmed and folded, so "  padded  " matches padded and "Spam" matches any
    // casing.
    filter.setWords({"bad", "badword", "坏蛋", "Spam", "😀x", "  padded  "});
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"nothing here", "nothing here"},
        {"a bad day", "a *** day"},
        {"BAD Bad bAd", "*** *** ***"}, // Latin case-insensitive
        {"badword!", "*******!"},       // longest match first
        {"badwor", "***wor"},
        {"你是坏蛋吗", "你是**吗"}, // one star per character
        {"SPAMspam", "********"},
        {"😀x and 😀", "** and 😀"}, // a surrogate pair is one character
        {"padded", "******"},
        {"Ünïcode bad", "Ünïcode ***"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filter.filter(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(WordFilter, FoldingTouchesOnlyLatinLetters) {
    // fold lowercases À, B and C but leaves Greek, Cyrillic and CJK characters unchanged, so ω
    // matches only the lowercase ω.
    EXPECT_EQ(WordFilter::fold(QStringLiteral("ÀBC Ω Д 中")), QStringLiteral("àbc Ω Д 中"));
    WordFilter filter;
    filter.setWords({"ω"});
    EXPECT_EQ(filter.filter(QStringLiteral("Ω ω")), QStringLiteral("Ω *")); // Greek is compared as typed
}

class WordFilterResource : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = Bundle::resourcesPath();
        Bundle::setResourcesPath(resources.path());
    }
    void TearDown() override { Bundle::setResourcesPath(saved); }
    void writeList(const QByteArray& contents) {
        QFile file(resources.filePath(WordFilter::kResourceName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    QTemporaryDir resources;
    QString saved;
};

TEST_F(WordFilterResource, LoadsTheBundledListLazily) {
    // The list has a UTF-8 byte order mark, a comment line, a blank line, padding and a CRLF
    // ending. Only the three words survive, lowercased and trimmed, and the # text in the input
    // stays unmasked.
    writeList("\xef\xbb\xbf# comment line\nfoo\n\n  Bar \r\n坏蛋\n");
    WordFilter filter;
    EXPECT_FALSE(filter.isLoaded());
    EXPECT_EQ(filter.words(), (QSet<QString>{"foo", "bar", "坏蛋"}));
    EXPECT_TRUE(filter.isLoaded());
    EXPECT_EQ(filter.filter(QStringLiteral("FOO bar # comment 坏蛋")),
              QStringLiteral("*** *** # comment **"));
}

TEST_F(WordFilterResource, MissingListFiltersNothing) {
    WordFilter filter;
    // A failed load returns false yet leaves isLoaded true, and with no words the text passes
    // unchanged.
    EXPECT_FALSE(filter.loadFromResource(QStringLiteral("absent.txt")));
    EXPECT_TRUE(filter.isLoaded());
    EXPECT_EQ(filter.filter(QStringLiteral("anything")), QStringLiteral("anything"));
}

TEST_F(WordFilterResource, PreloadWhileOtherThreadsFilter) {
    QByteArray list;
    for (int i = 0; i < 5000; ++i)
        list += "word" + QByteArray::number(i) + '\n';
    list += "target\n";
    writeList(list);
    WordFilter filter;
    filter.preload();
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&filter, &wrong]() {
            for (int i = 0; i < 200; ++i) {
                // Filtering while the preload may still be running must already see the full list:
                // all 800 calls across the 4 threads need the six-star result.
                if (filter.filter(QStringLiteral("a target")) != QStringLiteral("a ******"))
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_TRUE(TestSupport::waitUntil([&filter]() { return filter.isLoaded(); }));
    // The 5000 generated words plus target make 5001.
    EXPECT_EQ(filter.words().size(), 5001);
    QThreadPool::globalInstance()->waitForDone(); // the preload task must not outlive the filter
}

} // namespace
