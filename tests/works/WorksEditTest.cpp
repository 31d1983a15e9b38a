// "Edit" of a work, from the works list and from the Me tab, against the test server with the real
// editor: the editor opens on the stored record itself and shows that draft's pages, a draft only on
// this device (comic id 0, like every other such draft) included; a draft tapped in the draft grid too.
#include "WorksScreensFixture.h"

#include "document/KXComicDocumentFile.h"
#include "editor_screen/DrawViewController.h"
#include "editor_screen/KXDrawWizard.h"
#include "scene/SceneView.h"
#include "ui/Screen.h"

#include <QDir>

using namespace WorksTest;

namespace {

class WorksEdit : public WorksScreens {
  protected:
    void SetUp() override {
        WorksScreens::SetUp();
        Screen::setSize(QSize(375, 667));
        KXEditorScreens::registerScreens(); // the real editor over the fixture's stand-in
    }

    // A document of `pages` pages in the comic documents folder; its data_json.
    QString writeDocument(int pages) {
        KXComicDocument document = KXComicDocument::newComic();
        document.blocks.clear();
        for (int i = 0; i < pages; ++i)
            document.blocks.append(KXComicDocument::newPage(i));
        const QString name = KXComicDocumentFile::fileName(1001, 0, KXComicDocumentFile::newUniqueString());
        const auto path = KXComicDocumentFile::write(document, name);
        EXPECT_TRUE(path);
        written[path.value_or(QString())] = document;
        return path.value_or(QString());
    }

    // The real editor on top, once it shows a page of its draft.
    DrawViewController* shownEditor() {
        DrawViewController* editor = nullptr;
        EXPECT_TRUE(waitFor([&] {
            AnimationClock::finishAll();
            editor = qobject_cast<DrawViewController*>(navigation->topViewController());
            return editor != nullptr;
        }));
        if (!editor)
            return nullptr;
        editor->skView()->setPaused(true); // the test ticks the scene
        const QPointer<DrawViewController> alive(editor);
        EXPECT_TRUE(waitFor([&] {
            if (!alive || !alive->scene())
                return false;
            alive->scene()->tick(0.05);
            AnimationClock::advance(50);
            return alive->scene()->drawWizard() && alive->scene()->drawWizard()->isBlockInEdit();
        }));
        return alive;
    }

    // The editor edits the record itself and shows the pages of its document.
    void expectEditing(DrawViewController* editor, const std::shared_ptr<KXComic>& record) {
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->getComicModel(), record);
        EXPECT_FALSE(editor->isNewManga());
        const KXComicDocument& saved = written[record->data_json()];
        const KXComicDocument shown = editor->scene()->drawWizard()->toJSONData();
        ASSERT_EQ(shown.blocks.size(), saved.blocks.size());
        for (qsizetype i = 0; i < saved.blocks.size(); ++i)
            EXPECT_EQ(shown.blocks[i].toJson(), saved.blocks[i].toJson()) << "page " << i;
        EXPECT_TRUE(Handoff::missed().isEmpty()) << Handoff::missed().join("; ").toStdString();
    }

    QHash<QString, KXComicDocument> written;
};

} // namespace

TEST_F(WorksEdit, EditInTheWorksListOpensTheEditorOnTheStoredDraftWithItsPages) {
    struct Case {
        const char* name;
        bool onServer;
        int page; // 0 drafts, 1 published
        int pages;
    };
    const Case cases[] = {
        {"a draft only on this device", false, 0, 3},
        {"a second draft only on this device", false, 0, 2},
        {"a draft the server has", true, 0, 4},
        {"a published comic", true, 1, 2},
    };
    QList<std::shared_ptr<KXComic>> records;
    for (const Case& c : cases) {
        const QString document = writeDocument(c.pages);
        // The server's list stores its own data_json on the record: it names the same document.
        const qint64 id =
            c.onServer ? server.state().insert("comics", QJsonObject{{"author_id", 1001},
                                                                     {"title", c.name},
                                                                     {"state", c.page},
                                                                     {"group_id", 0},
                                                                     {"data_json", document},
                                                                     {"last_updated", "2026-12-20 10:00:00"}})
                       : 0;
        auto record = storedDraft(id, QString::fromLatin1(c.name), !c.onServer);
        record->setState(c.page);
        record->setGroup_id(0); // outside any series
        record->setData_json(document);
        ASSERT_TRUE(KXCoreDataController::mainContext()->save());
        records.append(record);
    }
    auto* works = open<WorksViewController>(KXWorksScreens::kWorksViewController);
    ASSERT_TRUE(works);
    ASSERT_TRUE(waitFor([&] { return count("user_comics") == 2 && !works->groups().isEmpty(); }));
    for (qsizetype i = 0; i < records.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto& list = c.page == 0 ? works->draftComics() : works->publishedComics();
        const int row = int(list.indexOf(records[i]));
        ASSERT_GE(row, 0);
        // The Published page lists the series first.
        if (c.page == 0)
            works->didSelectRowAtIndexPath(works->draftTable(), IndexPath{0, row});
        else
            works->didSelectRowAtIndexPath(works->publishedTable(), IndexPath{1, row});
        ASSERT_TRUE(answer("Edit"));
        DrawViewController* editor = shownEditor();
        expectEditing(editor, records[i]);
        navigation->popToViewController(works, false);
        AnimationClock::finishAll();
    }
}

TEST_F(WorksEdit, EditInTheMeTabOpensTheEditorOnTheStoredWorkWithItsPages) {
    const qint64 draft = serverComic(0, QStringLiteral("2026-12-30 10:00:00"));
    auto* me = open<KXMyViewController>(KXScreenIds::kMeViewController);
    ASSERT_TRUE(waitFor([&] { return me->comics().has_value() && me->comics()->size() == 2; }));
    struct Case {
        const char* name;
        qint64 comicId;
        int pages;
        const char* sheetButton; // a published work's sheet; a draft opens at once
    };
    const Case cases[] = {
        {"a draft", draft, 3, nullptr},
        {"a published work", 5003, 2, "Edit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The work as the list stored it, with its document on this device.
        const auto record = KXComic::fetchComicBy(c.comicId, KXCoreDataController::mainContext());
        ASSERT_TRUE(record);
        record->setData_json(writeDocument(c.pages));
        ASSERT_TRUE(KXCoreDataController::mainContext()->save());
        const int row = int(std::find_if(me->comics()->begin(), me->comics()->end(),
                                         [&](const auto& comic) { return comic->comicId() == c.comicId; }) -
                            me->comics()->begin());
        ASSERT_LT(row, me->comics()->size());
        me->didSelectItemAtIndexPath(me->collectionView(), IndexPath{1, row});
        if (c.sheetButton)
            ASSERT_TRUE(answer(c.sheetButton));
        DrawViewController* editor = shownEditor();
        expectEditing(editor, record);
        navigation->popToViewController(me, false);
        AnimationClock::finishAll();
    }
}

TEST_F(WorksEdit, ADraftTappedInTheDraftGridOpensInTheEditorWithItsPages) {
    // Two drafts only on this device, both with comic id 0: each opens as itself.
    const int pages[] = {3, 2};
    QList<std::shared_ptr<KXComic>> records;
    for (int count : pages) {
        auto record = storedDraft(0, QStringLiteral("%1 pages").arg(count), true);
        record->setData_json(writeDocument(count));
        ASSERT_TRUE(KXCoreDataController::mainContext()->save());
        records.append(record);
    }
    auto* grid = open<KXDraftCollectionController>(KXWorksScreens::kDraftCollectionController);
    ASSERT_TRUE(waitFor([&] { return count("user_comics") == 1 && grid->draftComics().size() >= 2; }));
    for (const auto& record : records) {
        SCOPED_TRACE(record->title().toStdString());
        const int item = int(grid->draftComics().indexOf(record));
        ASSERT_GE(item, 0);
        grid->didSelectItemAtIndexPath(grid->collectionView(), IndexPath{0, item});
        expectEditing(shownEditor(), record);
        navigation->popToViewController(grid, false);
        AnimationClock::finishAll();
    }
}
