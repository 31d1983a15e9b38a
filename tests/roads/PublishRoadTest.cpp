// Roads that publish a comic: made in the editor, titled and tagged in the publish form, looked at
// in the preview, published from it, then found in Square's latest and read.
#include "RoadApp.h"

#include "editor/KXDrawTopBar.h"
#include "editor_screen/DrawViewController.h"
#include "editor_screen/KXDrawScene.h"
#include "feeds/KXBrowseViewCell.h"
#include "publish_form/KXComicInfoEditTableController.h"
#include "reader/H5ViewController.h"
#include "store/JSComic.h"
#include "ui/UiDriver.h"
#include "works/KXCompletionViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

#define ROAD_ASSERT(step) ASSERT_TRUE(step) << app.lastFailure().toStdString()

QWidget* named(RoadApp& app, const char* name) {
    return UiDriver::findWidget(app.window(), QLatin1String(name));
}

// The tag names the publish form's tags row shows, left to right.
QStringList formTags(RoadApp& app) {
    QWidget* row = named(app, "tagsRow");
    QList<QLabel*> shown;
    for (QLabel* label : row ? row->findChildren<QLabel*>() : QList<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty() && label->text() != QStringLiteral("Tags"))
            shown.append(label);
    std::sort(shown.begin(), shown.end(), [row](QLabel* a, QLabel* b) {
        return a->mapTo(row, QPoint()).x() < b->mapTo(row, QPoint()).x();
    });
    QStringList names;
    for (QLabel* label : shown)
        names.append(label->text());
    return names;
}

} // namespace

TEST(PublishRoad, ATitledAndTaggedComicIsPublishedFromThePreviewAndReadFromSquare) {
    const QString title = QStringLiteral("Deer at the seaside");
    RoadApp app;
    ROAD_ASSERT(app.launchSignedIn());

    // A new comic: one page with a colour background.
    ROAD_ASSERT(app.tap(named(app, "centerMaskBtn")));
    app.settle(800);
    ROAD_ASSERT(app.tapText(QStringLiteral("Comic")));
    const QPointer<DrawViewController> editor = app.waitForScreen<DrawViewController>(20000);
    ASSERT_TRUE(editor) << app.screenshot(QStringLiteral("publish-no-editor")).toStdString();
    app.settle(1000);
    ROAD_ASSERT(app.tap(named(app, "createMenu_COLOR")));
    app.settle(600);
    ROAD_ASSERT(app.tap(named(app, "swatch3")));
    app.settle(600);

    // The tick opens the publish form.
    ROAD_ASSERT(app.tapNode(editor->scene()->drawTopBar()->tickButton().get()));
    const QPointer<KXComicInfoEditTableController> form =
        app.waitForScreen<KXComicInfoEditTableController>(20000);
    ASSERT_TRUE(form) << app.screenshot(QStringLiteral("publish-no-form")).toStdString();
    app.settle();

    // A title, then two tags instead of the first one.
    ROAD_ASSERT(app.tap(named(app, "comicTitleField")));
    ROAD_ASSERT(app.pressKey(Qt::Key_A, Qt::ControlModifier));
    ROAD_ASSERT(app.type(title));
    ROAD_ASSERT(app.tap(named(app, "tagsRow")));
    app.settle();
    ROAD_ASSERT(app.tapText(QStringLiteral("Games")));
    ROAD_ASSERT(app.tapText(QStringLiteral("Love")));
    ROAD_ASSERT(app.tapText(QStringLiteral("Original")));
    ROAD_ASSERT(app.tap(named(app, "tagsClose")));
    app.settle();
    EXPECT_EQ(formTags(app), (QStringList{"Games", "Love"}))
        << app.screenshot(QStringLiteral("publish-form-tags")).toStdString();

    // The preview shows the comic as the form holds it.
    ROAD_ASSERT(app.tap(named(app, "previewRow")));
    const QPointer<H5ViewController> preview = app.waitForReader();
    ASSERT_TRUE(preview) << app.lastFailure().toStdString();
    EXPECT_TRUE(app.findText(title)) << app.screenshot(QStringLiteral("publish-preview")).toStdString();
    EXPECT_EQ(app.readerTexts(preview, QStringLiteral(".tag")), (QStringList{"Games", "Love"}));

    // Its Publish publishes what the form holds (it used to push a second form over the preview): the
    // success screen, and the server has the title and both tags.
    ROAD_ASSERT(app.tap(named(app, "readerPublish")));
    ASSERT_TRUE(app.waitForScreen<KXCompletionViewController>(20000))
        << app.screenshot(QStringLiteral("publish-no-success")).toStdString();
    const auto edit = RoadApp::server().lastRequest(QStringLiteral("Comic"), QStringLiteral("comic_edit"));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->formValue("title"), title);
    EXPECT_EQ(edit->formValue("tags"), "category:game,category:love");
    EXPECT_EQ(edit->formValue("auto"), "1");
    const QJsonObject published =
        QJsonDocument::fromJson(edit->replyBody).object().value("data").toObject().value("data").toObject();
    const qint64 comicId = published.value("id").toInteger();
    ASSERT_GT(comicId, 0) << edit->replyBody.toStdString();

    // Square's latest lists it first, with its tags, and it opens in the reader.
    ROAD_ASSERT(app.tap(named(app, "doneButton")));
    app.settle();
    ROAD_ASSERT(app.tapText(QStringLiteral("Square")));
    ROAD_ASSERT(app.tapSegment(QStringLiteral("Latest")));
    // It is among the first rows (the demo's comics carry later dates); the user scrolls to its cover,
    // dragging from a cover (a drag that starts on a row's button does not scroll the list).
    KXBrowseViewCell* row = nullptr;
    const auto coverShows = [&] {
        row = nullptr;
        for (KXBrowseViewCell* cell : app.window()->findChildren<KXBrowseViewCell*>())
            if (cell->isVisible() && cell->comic() && cell->comic()->comicId() == comicId)
                row = cell;
        return row && app.isOnScreen(row->bodyView()->coverImageView());
    };
    const QRect screen = app.window()->rect();
    ASSERT_TRUE(app.waitUntil([&] { return row != nullptr || coverShows(); }))
        << app.screenshot(QStringLiteral("publish-square-latest")).toStdString();
    for (int swipe = 0; swipe < 6 && !coverShows(); ++swipe) {
        app.dragPoints(QPoint(screen.width() / 3, screen.height() / 2),
                       QPoint(screen.width() / 3, screen.height() / 6));
        app.settle();
    }
    ASSERT_TRUE(coverShows()) << app.screenshot(QStringLiteral("publish-square-latest")).toStdString();
    EXPECT_EQ(row->comic()->tags.value_or(QString()), "category:game,category:love");
    EXPECT_EQ(row->bodyView()->comicTitleLabel()->text(), QStringLiteral("“%1”").arg(title));
    ROAD_ASSERT(app.tap(row->bodyView()->coverImageView()));
    H5ViewController* reader = app.waitForReader(comicId);
    ASSERT_TRUE(reader) << app.lastFailure().toStdString();
    EXPECT_EQ(app.readerTexts(reader, QStringLiteral(".tag")), (QStringList{"Games", "Love"}));
}
