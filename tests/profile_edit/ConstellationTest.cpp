// The birthday page against the test server: where the wheel starts, the rows following the wheel,
// what Finish sends and writes, and Back's question.
#include "ProfileEditSupport.h"
#include "profile/KXConstellationViewController.h"
#include "profile/KXProfileEditScreens.h"
#include "store/JSUserProfile.h"
#include "ui/DatePickerView.h"
#include "ui/PickerView.h"

#include <QListWidget>

namespace {

class ConstellationTest : public ProfileScreenTest {
  protected:
    void SetUp() override {
        ProfileScreenTest::SetUp();
        // Pins the clock to 14 December 2026 at 10:00, so a page with no birthday starts its wheel
        // on a known day, checked as today's date in the first test.
        Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    }
    void TearDown() override {
        // Undoes the pin from SetUp before the base fixture tears down, so later tests do not run
        // on the fixed date.
        Clock::setSource(nullptr);
        ProfileScreenTest::TearDown();
    }
    KXConstellationViewController* open() {
        auto* page = qobject_cast<KXConstellationViewController*>(
            make(KXProfileEditScreens::kConstellationViewController));
        EXPECT_NE(page, nullptr);
        // A plain screen goes under the page so the page has somewhere to pop back to; the tests
        // check top() != page to see it left.
        push(new ViewController());
        push(page);
        return page;
    }
    // Turns a wheel to the row showing `title`, tapping it where it is on screen.
    void turn(KXConstellationViewController* page, int component, const QString& title) {
        // The date picker's inner widget holds one QListWidget per wheel, used here as 0 year, 1
        // month, 2 day; value() gives null for a missing wheel, which the ASSERT below stops on.
        QListWidget* list = page->pickerView()->pickerView()->findChildren<QListWidget*>().value(component);
        ASSERT_NE(list, nullptr);
        const QList<QListWidgetItem*> found = list->findItems(title, Qt::MatchExactly);
        // Exactly one exact match is required, so a title shown twice or not at all fails with
        // that title in the message.
        ASSERT_EQ(found.size(), 1) << title.toStdString();
        // Centring the item puts its rectangle inside the viewport, so the tap below lands on it
        // rather than on a hidden row.
        list->scrollToItem(found.first(), QAbstractItemView::PositionAtCenter);
        const QRect rect = list->visualItemRect(found.first());
        // visualItemRect is in viewport coordinates, so its centre is mapped to the window before
        // the driver taps there.
        UiDriver::tapAt(window.get(), list->viewport()->mapTo(window.get(), rect.center()));
        AnimationClock::finishAll();
    }
};

TEST_F(ConstellationTest, APickedDayIsSentInPartsAndKeptAsADateText) {
    profile()->birthday = QString();
    KXConstellationViewController* page = open();
    // With the birthday cleared, the wheel starts on the pinned today, and the earliest day it
    // offers is 1 January 1900.
    EXPECT_EQ(page->pickerView()->date(), QDate(2026, 12, 14)) << "no birthday: today";
    EXPECT_EQ(page->pickerView()->minimumDate(), QDate(1900, 1, 1));
    turn(page, 0, QStringLiteral("1990"));
    turn(page, 1, QStringLiteral("03"));
    turn(page, 2, QStringLiteral("05"));
    // Year 1990, month 03 and day 05 give the date text "1990-03-05", with month and day kept two
    // digits.
    EXPECT_EQ(page->dataArray().value(0), QStringLiteral("1990-03-05"));
    EXPECT_FALSE(page->dataArray().value(1).isEmpty()) << "the star sign follows the wheel";
    tapButton(QStringLiteral("finishClick"));
    ASSERT_TRUE(waitForReplies("User", "user_edit", 1));
    // The day goes out as three separate fields, month_id, date_id and year_id, each in the form
    // the wheel shows, plus version=1.
    EXPECT_EQ(lastBody("User", "user_edit"), QStringLiteral("month_id=03&date_id=05&version=1&year_id=1990"));
    EXPECT_EQ(profile()->birthday.value_or(QString()), QStringLiteral("1990-03-05"));
    // A successful save posts exactly one notification, the profile change, and the page then
    // pops.
    EXPECT_EQ(posted, QStringList{KXFoundationNotification::UserProfileChanged});
    EXPECT_NE(top(), page);
    // The server keeps it, and the profile it answers carries it.
    loadProfile();
    EXPECT_EQ(profile()->birthday.value_or(QString()), QStringLiteral("1990-03-05"));
}

TEST_F(ConstellationTest, AMonthAndDayBirthdayStartsIn2000AndFinishWithoutAChangeSendsNothing) {
    // A birthday of "3-8" has no year, so the wheel opens on 8 March 2000.
    profile()->birthday = QStringLiteral("3-8");
    KXConstellationViewController* page = open();
    EXPECT_EQ(page->pickerView()->date(), QDate(2000, 3, 8));
    // Setting the profile to the same day the wheel shows makes Finish see no change, so it pops
    // without any user_edit request.
    profile()->birthday = QStringLiteral("2000-03-08");
    tapButton(QStringLiteral("finishClick"));
    EXPECT_NE(top(), page);
    EXPECT_EQ(requestCount("User", "user_edit"), 0);
}

TEST_F(ConstellationTest, BackAsksAboutAnUnsavedDay) {
    profile()->birthday = QStringLiteral("1999-05-20");
    KXConstellationViewController* page = open();
    // Turning the day from 20 to 21 leaves an unsaved change, which makes Back ask first.
    turn(page, 2, QStringLiteral("21"));
    tapButton(QStringLiteral("turnBack"));
    ASSERT_FALSE(recorder->alerts().isEmpty());
    EXPECT_EQ(recorder->alerts().last().title, KXLocalizedString("You have not saved"));
    // Cancel keeps the page; a second Back followed by OK leaves, and nothing is sent or written
    // to the profile.
    tapButton(KXLocalizedString("Cancel"));
    EXPECT_EQ(top(), page);
    tapButton(QStringLiteral("turnBack"));
    tapButton(KXLocalizedString("OK"));
    EXPECT_NE(top(), page);
    EXPECT_EQ(requestCount("User", "user_edit"), 0);
    EXPECT_EQ(profile()->birthday.value_or(QString()), QStringLiteral("1999-05-20"));
}

TEST_F(ConstellationTest, AFailedSaveKeepsThePageAndTheProfile) {
    profile()->birthday = QStringLiteral("1999-05-20");
    KXConstellationViewController* page = open();
    turn(page, 2, QStringLiteral("21"));
    // The server answers user_edit with status 500, so the save fails; the page stays, the profile
    // keeps 1999-05-20 and a toast shows.
    server->setOverride("User", "user_edit", TestReply::raw(500, "oops"));
    tapButton(QStringLiteral("finishClick"));
    ASSERT_TRUE(waitForReplies("User", "user_edit", 1));
    EXPECT_EQ(top(), page);
    EXPECT_EQ(profile()->birthday.value_or(QString()), QStringLiteral("1999-05-20"));
    EXPECT_FALSE(recorder->toasts().isEmpty());
}

} // namespace
