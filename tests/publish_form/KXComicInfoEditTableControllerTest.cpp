// The editor's publish form in a window, tapped and typed into as a user does: the tags chosen in
// its chooser show in its tags row, and its preview row and its publish button hand on the title
// and tags as they stand; its back button hands on nothing.
#include "publish_form/KXComicInfoEditTableController.h"

#include "core/AnimationClock.h"
#include "core/Localization.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/UiDriver.h"
#include "ui/Window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class FormOpener : public ViewController, public KXComicInfoEditProtocol {
  public:
    void comicInfoEditEndingWithTitle(const QString& title, const QString& tags) override {
        endings.append({title, tags});
    }
    void comicInfoEditWillPreviewComic(const QString& title, const QString& tags) override {
        previews.append({title, tags});
    }
    QList<QPair<QString, QString>> endings;
    QList<QPair<QString, QString>> previews;
};

class PublishForm : public ::testing::Test {
  protected:
    void SetUp() override {
        AnimationClock::setManual(true);
        window = std::make_unique<Window>(QSize(375, 667));
        opener = new FormOpener;
        navigation = new NavigationController(opener);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        form = new KXComicInfoEditTableController(QStringLiteral("My masterpiece"),
                                                  KXTagsPopupView::defaultTags(), QString());
        form->setDelegate(opener);
        form->setReadyToPublish(true);
        navigation->pushViewController(form, false);
        AnimationClock::finishAll();
    }
    void TearDown() override {
        window.reset();
        AnimationClock::finishAll();
        AnimationClock::setManual(false);
    }
    // Taps a widget at its centre through the window; false when something else takes the tap.
    bool tap(QWidget* widget) {
        if (!widget || !widget->isVisible())
            return false;
        const QPoint centre = widget->mapTo(window.get(), widget->rect().center());
        for (QWidget* hit = window->childAt(centre); hit != widget; hit = hit->parentWidget())
            if (!hit)
                return false;
        UiDriver::tapAt(window.get(), centre);
        AnimationClock::finishAll();
        QApplication::processEvents();
        return true;
    }
    bool tapNamed(const QString& name) { return tap(UiDriver::findWidget(window.get(), name)); }
    bool tapTag(const QString& tag) {
        KXTagsPopupView* chooser = form->tagsPopupView();
        return chooser && tap(chooser->tagButtons().value(int(KXTagsPopupView::defaultTags().indexOf(tag))));
    }
    // The tag names the tags row shows, left to right, each whole inside the row.
    QStringList rowTags() {
        QWidget* row = UiDriver::findWidget(window.get(), QStringLiteral("tagsRow"));
        QList<Button*> shown;
        for (Button* tag : row ? row->findChildren<Button*>(QStringLiteral("selectedTag")) : QList<Button*>())
            if (tag->isVisible())
                shown.append(tag);
        std::sort(shown.begin(), shown.end(), [](Button* a, Button* b) { return a->x() < b->x(); });
        QStringList names;
        for (Button* tag : shown) {
            EXPECT_TRUE(row->rect().contains(tag->geometry())) << tag->currentTitle().toStdString();
            names.append(tag->currentTitle());
        }
        return names;
    }

    std::unique_ptr<Window> window;
    FormOpener* opener = nullptr;
    NavigationController* navigation = nullptr;
    KXComicInfoEditTableController* form = nullptr;
};

} // namespace

TEST_F(PublishForm, ChosenTagsShowInTheRowAndThePreviewAndPublishHandOnWhatTheFormHolds) {
    EXPECT_EQ(rowTags(), QStringList{"Original"});

    ASSERT_TRUE(tapNamed(QStringLiteral("tagsRow")));
    ASSERT_TRUE(form->tagsPopupView() && form->tagsPopupView()->isVisible());
    ASSERT_TRUE(tapTag(QStringLiteral("category:game")));
    ASSERT_TRUE(tapTag(QStringLiteral("category:love")));
    ASSERT_TRUE(tapTag(QStringLiteral("category:original"))); // the first one goes again
    ASSERT_TRUE(tapNamed(QStringLiteral("tagsClose")));
    EXPECT_FALSE(form->tagsPopupView()->isVisible());
    EXPECT_EQ(rowTags(), (QStringList{"Games", "Love"}));

    // A title typed over the old one.
    ASSERT_TRUE(tapNamed(QStringLiteral("comicTitleField")));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_EQ(focus, form->textField());
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focus, QStringLiteral("  Deer \"days\""));

    // The preview row hands the title as typed and the tags, without confirming.
    ASSERT_TRUE(tapNamed(QStringLiteral("previewRow")));
    ASSERT_EQ(opener->previews.size(), 1);
    EXPECT_EQ(opener->previews.first(),
              qMakePair(QStringLiteral("  Deer \"days\""), QStringLiteral("category:game,category:love")));
    EXPECT_TRUE(opener->endings.isEmpty());

    // The chooser opens again as it was left; PUBLISH hands on the cleaned title and the tags.
    ASSERT_TRUE(tapNamed(QStringLiteral("tagsRow")));
    EXPECT_EQ(form->tagsPopupView()->selectedTags(), (QStringList{"category:game", "category:love"}));
    ASSERT_TRUE(tapNamed(QStringLiteral("tagsClose")));
    ASSERT_TRUE(tapNamed(QStringLiteral("comicInfoPublish")));
    ASSERT_EQ(opener->endings.size(), 1);
    EXPECT_EQ(opener->endings.first(),
              qMakePair(QStringLiteral("Deer ''days''"), QStringLiteral("category:game,category:love")));
    EXPECT_EQ(navigation->topViewController(), form); // the form does not close itself

    // Back hands on nothing more.
    ASSERT_TRUE(tapNamed(QStringLiteral("comicInfoBack")));
    EXPECT_EQ(navigation->topViewController(), opener);
    EXPECT_EQ(opener->endings.size(), 1);
    EXPECT_EQ(opener->previews.size(), 1);
}
