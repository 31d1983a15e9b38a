// The new-series form and its text editor: completeness, limits, one series per save, edits on a copy.
#include "SeriesHarness.h"

#include "core/Localization.h"
#include "series/KXComicGroupEditViewController.h"
#include "series/KXNewComicControllerController.h"
#include "series/KXSeriesNotifications.h"
#include "series/KXSeriesRules.h"
#include "store/JSComicGroup.h"
#include "ui/Button.h"

#include <QLabel>
#include <QTextEdit>

// Helpers that act on the form the way a user does. Each one finishes animations, so the next step
// sees the final navigation stack.
class SeriesFormTest : public SeriesTest {
  public: // the steps of a table reach the fixture through it
    // setFromCreated(true) puts the form in its creation mode before it is pushed without
    // animation.
    KXNewComicControllerController* openCreateForm() {
        auto* form = new KXNewComicControllerController();
        form->setFromCreated(true);
        push(form);
        return form;
    }
    // Types a text on the form's text editor and confirms it.
    void confirmText(KXNewComicControllerController* form, bool name, const QString& text) {
        // The editor is pushed over the form, and only finishAll() makes it top(). A failed ASSERT
        // returns from this helper only, so the calling test carries on.
        form->openTextEditor(name);
        AnimationClock::finishAll();
        auto* editor = qobject_cast<KXNewComicEidtController*>(top());
        ASSERT_NE(editor, nullptr);
        editor->textField()->setPlainText(text);
        editor->tapRightItem();
        AnimationClock::finishAll();
        // Confirming with the right item must pop the editor back to the form.
        ASSERT_EQ(top(), form);
    }
    void pickCover(KXNewComicControllerController* form) {
        // Only the presence of a cover matters to the checks, so a solid image of any size will
        // do.
        QImage cover(1600, 1000, QImage::Format_RGB32);
        cover.fill(Qt::darkGreen);
        form->showBkgImage(cover);
    }
    void chooseTag(KXNewComicControllerController* form, const QString& tag) {
        // toggleTag returns false when the chooser refuses the tag; this helper requires it to be
        // accepted before hiding the chooser.
        ASSERT_TRUE(form->toggleTag(tag));
        form->hiddenView();
    }
};

TEST_F(SeriesFormTest, CompletenessCountsEachPartOnceWhateverTheOrder) {
    signIn(1001);
    using Step = std::function<void(SeriesFormTest*, KXNewComicControllerController*)>;
    // The steps take the fixture and the form as arguments, so the same capture-free lambdas serve
    // every order.
    const Step name = [](SeriesFormTest* t, KXNewComicControllerController* f) {
        t->confirmText(f, true, "My series");
    };
    const Step summary = [](SeriesFormTest* t, KXNewComicControllerController* f) {
        t->confirmText(f, false, "About");
    };
    const Step cover = [](SeriesFormTest* t, KXNewComicControllerController* f) { t->pickCover(f); };
    const Step tags = [](SeriesFormTest* t, KXNewComicControllerController* f) {
        t->chooseTag(f, "category:joke");
    };
    // Three orders, each starting with a different part, must all reach 100 in steps of 25.
    const QList<QList<Step>> orders{
        {name, cover, tags, summary}, {tags, summary, cover, name}, {cover, name, summary, tags}};
    for (const auto& order : orders) {
        // A fresh form for each order keeps counts from carrying over; the previous one is popped
        // at the end of the loop.
        KXNewComicControllerController* form = openCreateForm();
        EXPECT_EQ(form->helper()->tipProgress(), "0");
        EXPECT_EQ(form->headerTip(), KXLocalizedString("资料完整度0% ,请开始补充大作的内容吧！"));
        int expected = 0;
        for (const Step& step : order) {
            step(this, form);
            expected += 25;
            // For example, after the second step of any order expected is 50, and the header text
            // is built from "50".
            EXPECT_EQ(form->helper()->tipProgress(), QString::number(expected));
            EXPECT_EQ(form->headerTip(), KXSeriesRules::tipText(QString::number(expected)));
        }
        // Again: a second cover, another tag, the same name confirmed again change nothing.
        pickCover(form);
        chooseTag(form, "category:love");
        // Another non-empty name leaves the name part counted once, so the total stays at 100.
        confirmText(form, true, "My series 2");
        EXPECT_EQ(form->helper()->tipProgress(), "100");
        // An emptied name takes its 25 back and forbids saving.
        confirmText(form, true, "");
        // 100 − 25 = 75, because an empty confirmed name no longer counts.
        EXPECT_EQ(form->helper()->tipProgress(), "75");
        EXPECT_FALSE(form->helper()->isShow);
        // Tapping the tool anyway shows the name prompt instead of sending a request.
        form->helper()->tapToolBtn();
        EXPECT_TRUE(recorder->toasts().contains(KXLocalizedString("请输入连载标题")));
        // Popping without animation leaves the root on top for the next order.
        navigation->popViewController(false);
        AnimationClock::finishAll();
    }
    // None of the three forms sent a create request.
    EXPECT_TRUE(requests("group_add").isEmpty());
}

TEST_F(SeriesFormTest, TheTagChooserKeepsOneToThreeTags) {
    signIn(1001);
    KXNewComicControllerController* form = openCreateForm();
    EXPECT_TRUE(form->toggleTag("category:joke"));
    // Removing the only chosen tag is refused, which keeps at least one tag.
    EXPECT_FALSE(form->toggleTag("category:joke")); // the last one stays
    EXPECT_TRUE(recorder->toasts().contains(KXLocalizedString("Enter a tag please.")));
    EXPECT_TRUE(form->toggleTag("category:love"));
    EXPECT_TRUE(form->toggleTag("category:daily"));
    // A fourth tag is refused, so at most three are kept.
    EXPECT_FALSE(form->toggleTag("category:game"));
    EXPECT_TRUE(recorder->toasts().contains(KXLocalizedString("Already too many tags.")));
    EXPECT_EQ(form->selectedTags(), (QStringList{"category:joke", "category:love", "category:daily"}));
    // The tags parameter joins the chosen tags with commas in the order they were chosen.
    EXPECT_EQ(form->callbackParams().value("tags").toString(), "category:joke,category:love,category:daily");
}

TEST_F(SeriesFormTest, NamesAndSummariesAreCutAtTheirLimits) {
    signIn(1001);
    KXNewComicControllerController* form = openCreateForm();
    form->openTextEditor(true);
    AnimationClock::finishAll();
    auto* editor = qobject_cast<KXNewComicEidtController*>(top());
    ASSERT_NE(editor, nullptr);
    // The counter shows characters typed over the 15-character name limit.
    EXPECT_EQ(editor->labelCount()->text(), "0/15");
    // Typed one key at a time, so the sixteenth character is dropped and the over-limit toast
    // appears.
    ASSERT_TRUE(UiDriver::typeText(editor->view(), "textField", "abcdefghijklmnop")); // 16 characters
    EXPECT_EQ(editor->textField()->toPlainText(), "abcdefghijklmno");
    EXPECT_EQ(editor->labelCount()->text(), "15/15");
    EXPECT_TRUE(recorder->toasts().contains(KXLocalizedString("您输入的字数超过限制数")));
    // A pasted text ending in a character of two units is cut before it, not through it.
    editor->textField()->setPlainText(QString(14, 'x') + QString::fromUtf8("\xF0\x9F\x98\x80"));
    // 14 plus a two-unit character makes 16 units. Cutting at 15 would split the pair, so both
    // units are dropped and 14 remain.
    EXPECT_EQ(editor->textField()->toPlainText(), QString(14, 'x'));
    editor->tapRightItem();
    AnimationClock::finishAll();
    // Only a confirmed text reaches the form's title.
    EXPECT_EQ(form->helper()->titleLabel, QString(14, 'x'));

    form->openTextEditor(false);
    AnimationClock::finishAll();
    editor = qobject_cast<KXNewComicEidtController*>(top());
    ASSERT_NE(editor, nullptr);
    editor->textField()->setPlainText(QString(300, 's'));
    // Summaries are limited to 200, so 300 characters are cut to 200.
    EXPECT_EQ(editor->textField()->toPlainText().size(), 200);
    EXPECT_EQ(editor->labelCount()->text(), "200/200");
    // Back with changes asks first.
    editor->tapLeftItem();
    AnimationClock::finishAll();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->alertTitle(), KXLocalizedString("未保存退出"));
    ASSERT_TRUE(tapAlertAction(KXLocalizedString("确定")));
    EXPECT_EQ(top(), form);
    // Discarding leaves the summary unset on the form.
    EXPECT_TRUE(form->helper()->contents.isEmpty()); // not stored
}

TEST_F(SeriesFormTest, TappingCreateTwiceMakesOneSeriesAndTheEditorTakesTheFormsPlace) {
    signIn(1001);
    observe(KXSeriesNotification::UpdateGroup);
    const qsizetype before = server.state().rows("series").size();
    KXNewComicControllerController* form = openCreateForm();
    // Leading and trailing spaces and double quotes go through the form's cleaning before sending.
    confirmText(form, true, "  Sea \"tales\" ");
    confirmText(form, false, "Summer");
    ASSERT_NE(form->helper()->completionTool(), nullptr);
    EXPECT_EQ(form->helper()->completionTool()->currentTitle(), QStringLiteral("完成创建"));
    ASSERT_TRUE(tap(window.get(), QStringLiteral("completionTool")));
    // A second tap while the first create is pending must not send another one.
    ASSERT_TRUE(tap(window.get(), QStringLiteral("completionTool")));
    ASSERT_TRUE(waitForAnswers("group_add", 1));
    TestSupport::settle(150);
    AnimationClock::finishAll();
    ASSERT_EQ(requests("group_add").size(), 1);
    EXPECT_EQ(server.state().rows("series").size(), before + 1);
    using Form = QList<QPair<QString, QString>>;
    EXPECT_EQ(requests("group_add").first().form,
              (Form{{"name", "Sea ''tales''"}, {"summary", "Summer"}, {"tags", ""}, {"title_image", ""}}));
    auto* editor = qobject_cast<KXComicGroupEditViewController*>(top());
    ASSERT_NE(editor, nullptr);
    const qint64 created = server.state().rows("series").last().value("id").toInteger();
    EXPECT_EQ(editor->groupId(), created);
    // No form is left anywhere in the stack; the edit screen replaced it.
    for (ViewController* screen : navigation->viewControllers())
        EXPECT_EQ(qobject_cast<KXNewComicControllerController*>(screen), nullptr);
    // Exactly one update notification is expected for the single create.
    EXPECT_EQ(posted.count(KXSeriesNotification::UpdateGroup), 1);
    EXPECT_TRUE(recorder->toasts().contains(QStringLiteral("编辑成功")));
    // The form's bar went with the form.
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("formToolView")), nullptr);
}

TEST_F(SeriesFormTest, AFailedEditLeavesTheEditorsSeriesAsItWas) {
    signIn(1001);
    // The series starts with comic 81, a tag and a cover; its name "Series 9800" and summary
    // "About it" come from addSeries.
    addSeries(9800, 1001, {81},
              {{"tags", "category:joke"}, {"title_image", "app/users/groupTitleImage/old.jpg"}});
    auto* editor = new KXComicGroupEditViewController();
    editor->initWithGroupId(9800);
    push(editor);
    // The page must take its info reply before the edit button can open a filled form.
    ASSERT_TRUE(waitForAnswers("group_info", 1));
    ASSERT_TRUE(waitForInfo(editor));
    ASSERT_TRUE(waitForAnswers("group_comics", 1));
    // This keeps the edit screen's own model, to check that the form changes it only after a
    // successful save.
    const std::shared_ptr<JSComicGroup> series = editor->groupInfo();
    editor->didTapEditGroupButton();
    auto* form = qobject_cast<KXNewComicControllerController*>(top());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->helper()->tipProgress(), "100"); // cover, name, summary and tags are there
    confirmText(form, true, "Renamed");
    EXPECT_EQ(form->helper()->tipProgress(), "100");

    // The override answers one group_edit with an error; later edits get the normal reply.
    server.setOverride("Comic", "group_edit", TestReply::error("error_888", "no"), 1);
    ASSERT_TRUE(tap(window.get(), QStringLiteral("completionTool")));
    ASSERT_TRUE(waitForAnswers("group_edit", 1));
    EXPECT_TRUE(recorder->toasts().contains(QStringLiteral("编辑失败")));
    EXPECT_EQ(top(), form);
    // After the failure the edit screen's model still has the old name and cover, because the form
    // worked on a copy.
    EXPECT_EQ(series->name.value_or(""), "Series 9800");
    EXPECT_EQ(series->title_image.value_or(""), "app/users/groupTitleImage/old.jpg");

    // The retry goes through, since the override was used up.
    ASSERT_TRUE(tap(window.get(), QStringLiteral("completionTool")));
    ASSERT_TRUE(waitForAnswers("group_edit", 2));
    using Form = QList<QPair<QString, QString>>;
    // Unchanged fields are sent with the values the form loaded from the server.
    EXPECT_EQ(requests("group_edit").last().form, (Form{{"id", "9800"},
                                                        {"name", "Renamed"},
                                                        {"title_image", "app/users/groupTitleImage/old.jpg"},
                                                        {"tags", "category:joke"},
                                                        {"summary", "About it"}}));
    EXPECT_EQ(top(), editor);
    // Success pops back to the edit screen and updates its model, its header and the server row.
    EXPECT_EQ(series->name.value_or(""), "Renamed");
    EXPECT_EQ(editor->groupView()->headerView()->titleLabel()->text(), "Renamed");
    EXPECT_EQ(server.state().row("series", 9800)->value("name").toString(), "Renamed");
}
