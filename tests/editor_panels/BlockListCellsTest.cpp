// The strip list rows in a window: the strip row's caption, picture (a file, else the cloud copy of the
// thumbnail) and buttons; the text row's placeholder, refused line breaks and filtered text; the link
// row's address handling and validation; the buttons row's layout and taps.
#include "PanelsFixture.h"

#include "core/AnimationClock.h"
#include "editor_panels/KXBlockListCells.h"
#include "editor_panels/KXUIButton.h"
#include "services/WordFilter.h"
#include "support/TestHome.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/UiDriver.h"
#include "ui/UiRecorder.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>

namespace {

// Records every row's delegate call as one line.
class BlockRowsRecorder : public QObject,
                          public KXBlockListCellDelegate,
                          public KXBlockListTextCellDelegate,
                          public KXBlockListLinkCellDelegate,
                          public KXBlockButtonsCellDelegate {
  public:
    // Each override writes one line naming the call and the row's index, so tests compare readable
    // lines.
    void onBlockEdit(quint64 index) override { calls << QStringLiteral("edit %1").arg(index); }
    void onBlockInsert(quint64 index, KXBlockListCell*) override {
        calls << QStringLiteral("copy %1").arg(index);
    }
    void onBlockRemove(quint64 index, KXBlockListCell*) override {
        calls << QStringLiteral("del %1").arg(index);
    }
    void onBlockTextRemove(quint64 index, KXBlockListTextCell*) override {
        calls << QStringLiteral("text del %1").arg(index);
    }
    void onBlockTextUpdated(quint64 index, const QString& text) override {
        calls << QStringLiteral("text %1 %2").arg(index).arg(text);
    }
    void onBlockLinkRemove(quint64 index, KXBlockListLinkCell*) override {
        calls << QStringLiteral("link del %1").arg(index);
    }
    void onBlockLinkUpdated(quint64 index, const QString& text, const QString& url) override {
        calls << QStringLiteral("link %1 %2 %3").arg(index).arg(text, url);
    }
    void onButtonClicked(const QString& name) override { calls << QStringLiteral("button %1").arg(name); }
    QStringList calls;
};

class BlockRows : public PanelsTest::PanelsFixture {
  protected:
    void SetUp() override {
        PanelsFixture::SetUp();
        // Animations run only when the clock is driven, so a row's transitions cannot race the
        // checks.
        AnimationClock::setManual(true);
        window = std::make_unique<Window>(QSize(375, 667));
        root = new ViewController;
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // WordFilter is shared, and the text row test replaces its words, so they are reloaded
        // before the next test.
        WordFilter::shared().loadFromResource();
        window.reset();
        AnimationClock::setManual(false);
        PanelsFixture::TearDown();
    }
    // Puts the row at the root view's top-left, shows it and wires it to the recorder; it returns
    // the row so construction and placement read as one line.
    template <class Cell> Cell* place(Cell* cell) {
        cell->setParent(root->view());
        cell->move(0, 0);
        cell->show();
        cell->setDelegate(&recorder);
        return cell;
    }
    static void focus(QWidget* field, bool in) {
        // The event is sent straight to the field, so its focus handling runs without a real
        // change of focus.
        QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut);
        QCoreApplication::sendEvent(field, &event);
    }
    static void pressReturn(QWidget* field) {
        // Carries the carriage-return text a keyboard would send with Return.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(field, &press);
    }

    std::unique_ptr<Window> window;
    ViewController* root = nullptr;
    BlockRowsRecorder recorder;
};

TEST_F(BlockRows, TheStripRowShowsItsCaptionPictureAndReportsItsButtons) {
    // The cell gets a path where no file exists, so its picture must come from the cloud copy
    // stored here: 64x40.
    ASSERT_TRUE(server.putUserFile("app/comics/titles/title_9.jpg", pngBytes(QSize(64, 40), Qt::red)));
    auto* cloud =
        place(new KXBlockListCell(QStringLiteral("/nowhere/title_9.jpg"), 9, "strip", QSize(320, 200)));
    // The index is shown counting from one, so 9 reads "STRIP NO. 10".
    EXPECT_EQ(cloud->indexLabel()->text(), QStringLiteral("STRIP NO. 10"));
    ASSERT_TRUE(TestSupport::waitUntil([cloud] { return !cloud->bgImage()->image().isNull(); }));
    EXPECT_EQ(cloud->bgImage()->image().size(), QSize(64, 40));

    const QString local = dir.filePath(QStringLiteral("title_local.png"));
    QImage blue(30, 20, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(local));
    auto* file = place(new KXBlockListCell(local, 0, "strip", QSize(320, 200)));
    EXPECT_EQ(file->indexLabel()->text(), QStringLiteral("STRIP NO. 1"));
    EXPECT_EQ(file->bgImage()->image().size(), QSize(30, 20));
    // In a 320x200 row the right button is 106x50, with its right edge at 318 and its bottom at
    // 196.
    EXPECT_EQ(file->rightButton()->geometry(), QRect(212, 146, 106, 50));

    // A thumbnail that is neither on the device nor in the cloud leaves the picture empty.
    auto* missing = place(new KXBlockListCell(QStringLiteral("title_none.jpg"), 2, "strip", QSize(320, 200)));
    // Waits 200 ms so that any cloud lookup has finished before the picture is checked.
    TestSupport::settle(200);
    EXPECT_TRUE(missing->bgImage()->image().isNull());

    // The buttons report the index set here, 4, rather than the index the row was built with.
    file->updateIndexTitle(4);
    for (const char* name : {"blockEdit", "blockCopy", "blockDelete"})
        ASSERT_TRUE(UiDriver::tap(file, QString::fromLatin1(name)));
    EXPECT_EQ(recorder.calls, (QStringList{"edit 4", "copy 4", "del 4"}));
    // Reuse clears both the index and the picture.
    file->prepareForReuse();
    EXPECT_EQ(file->blockIndex(), 0u);
    EXPECT_TRUE(file->bgImage()->image().isNull());
    file->setDelegate(nullptr);
    ASSERT_TRUE(UiDriver::tap(file, QStringLiteral("blockEdit"))); // nobody to tell: nothing happens
    EXPECT_EQ(recorder.calls.size(), 3);
}

TEST_F(BlockRows, TheTextRowKeepsOneLineAndFiltersWhatItShows) {
    // Every letter of a listed word is starred: "darn" becomes "****".
    WordFilter::shared().setWords({QStringLiteral("darn")});
    auto* row = place(new KXBlockListTextCell(QString(), 3, "text", QSize(320, 200)));
    KXBlockTextView* text = row->textView();
    focus(text, false);
    EXPECT_EQ(text->toPlainText(), KXBlockListTextCell::placeholder()); // an empty row shows the hint
    focus(text, true);
    EXPECT_EQ(text->toPlainText(), QString()); // and drops it when editing begins
    recorder.calls.clear();
    ASSERT_TRUE(UiDriver::typeText(row, QStringLiteral("blockText"), QStringLiteral("oh darn")));
    // Return is refused, so the text stays on one line.
    pressReturn(text);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("oh darn")); // no line break went in
    ASSERT_FALSE(recorder.calls.isEmpty());
    EXPECT_EQ(recorder.calls.last(), QStringLiteral("text 3 oh darn")); // the delegate sees the typed text
    focus(text, false);
    // Leaving the field shows the filtered text, while the delegate was given the raw text.
    EXPECT_EQ(text->toPlainText(), QStringLiteral("oh ****"));
    EXPECT_EQ(recorder.calls.last(),
              QStringLiteral("text 3 oh darn")); // showing the filtered text reports nothing
    ASSERT_TRUE(UiDriver::tap(row, QStringLiteral("blockTextDelete")));
    EXPECT_EQ(recorder.calls.last(), QStringLiteral("text del 3"));
}

TEST_F(BlockRows, TheLinkRowCompletesAndValidatesItsAddress) {
    UiRecorder ui;
    auto* row = place(new KXBlockListLinkCell(QStringLiteral("Home"), QString(), 5, "link", QSize(320, 200)));
    QLineEdit* url = row->linkURL();
    focus(url, false);
    EXPECT_EQ(url->text(), KXBlockListLinkCell::urlPlaceholder());
    focus(url, true);
    EXPECT_EQ(url->text(), QString());
    url->setText(QStringLiteral("example.com"));
    focus(url, false);
    // Leaving the field adds a scheme to an address that has none.
    EXPECT_EQ(url->text(), QStringLiteral("http://example.com"));

    // An address that does not validate keeps the field in edit with a toast, and reports nothing.
    url->setText(QStringLiteral("word"));
    // Return in the address field validates, and "word" fails.
    emit url->returnPressed();
    EXPECT_TRUE(recorder.calls.isEmpty());
    ASSERT_FALSE(ui.toasts().isEmpty());
    EXPECT_TRUE(ui.toasts().last().contains(QStringLiteral("Please enter a valid URL!")));
    // Return in the label field reports both texts as they stand, without validating.
    emit row->linkLabel()->returnPressed();
    // Both fields are reported as they stand, with "word" as the address.
    EXPECT_EQ(recorder.calls, QStringList{"link 5 Home word"});
    url->setText(QStringLiteral("example.org/page"));
    emit url->returnPressed();
    // This address passes and is reported as typed, with no scheme added on Return.
    EXPECT_EQ(recorder.calls.last(), QStringLiteral("link 5 Home example.org/page"));
    ASSERT_TRUE(UiDriver::tap(row, QStringLiteral("blockLinkDelete")));
    EXPECT_EQ(recorder.calls.last(), QStringLiteral("link del 5"));
}

TEST_F(BlockRows, TheButtonsRowSharesItsWidthAndReportsNames) {
    const QList<QVariantMap> buttons{
        {{"buttoncolor", "ff0000"}, {"label", "Red"}, {"name", "red"}},
        {{"buttoncolor", "00ff00"}, {"label", "Green"}, {"name", "green"}},
        {{"buttoncolor", "0000ff"}, {"label", "Blue"}, {"name", "blue"}},
    };
    // Three buttons share the 320-point width: each is 104 wide with 4-point gaps, at x = 0, 108
    // and 216, so the last one ends at 320.
    auto* row = place(new KXBlockListButtonsCell(buttons, 7, "buttons", QSize(320, 60)));
    ASSERT_EQ(row->buttonsArray().size(), 3);
    QList<int> xs;
    for (KXUIButton* b : row->buttonsArray()) {
        xs << b->x();
        // Each button is 52 high in the 60-high row.
        EXPECT_EQ(b->width(), 104);
        EXPECT_EQ(b->height(), 52);
    }
    EXPECT_EQ(xs, (QList<int>{0, 108, 216}));
    // The hex "0000ff" from the map becomes pure blue.
    EXPECT_EQ(row->buttonsArray().at(2)->buttonColor(), QColor(0, 0, 255));
    EXPECT_EQ(row->buttonsArray().at(2)->data().value("name"), QStringLiteral("blue"));
    EXPECT_TRUE(UiDriver::showsText(row, QStringLiteral("Green")));
    // The tap lands inside the second button, which reports its "name" value.
    UiDriver::tapAt(row->buttonsArray().at(1), QPoint(10, 10));
    EXPECT_EQ(recorder.calls, QStringList{"button green"});
    // An empty list gives a row with no buttons.
    auto* none = place(new KXBlockListButtonsCell({}, 0, "buttons", QSize(320, 60)));
    EXPECT_TRUE(none->buttonsArray().isEmpty());
}

} // namespace
