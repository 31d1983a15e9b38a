// The older comic feed's rows: the banner row and the comic rows with their first comment, the
// task strip above them, the bullet comments of the rows in sight (started when the scroll rests,
// stopped when a row leaves).
#include "api/KXAPI.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "feeds/BrowseMangaTableViewCell.h"
#include "feeds/BrowseTableViewController.h"
#include "feeds/KXBrowseSectionView.h"
#include "feeds/KXFeaturedRows.h"
#include "feeds/KXFeedViews.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "ui/Button.h"
#include "uikit/AdView.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>

using namespace KXFeedViews;

// Rows.

int BrowseTableViewController::numberOfSectionsInTableView(TableView*) {
    // With a banner the table has two sections: the banner alone in section 0 and the comics in
    // section 1. Without a banner the comics are section 0.
    return m_hasFeature ? 2 : 1;
}

// The banner section holds one row. The comic section has one row per entry of m_data, so an empty
// m_data gives an empty list.
int BrowseTableViewController::numberOfRowsInSection(TableView*, int section) {
    if (m_hasFeature && section == 0)
        return 1;
    return int(m_data.size());
}

// Banner rows take the ad view's fixed height. Comic rows scale with the table width through the
// cell's own formula.
double BrowseTableViewController::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (m_hasFeature && indexPath.section == 0)
        return KXAdvertisementCell::getAdViewSize().height();
    return BrowseMangaTableViewCell::rowHeight(tableView->width());
}

TableViewCell* BrowseTableViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                const IndexPath& indexPath) {
    if (m_hasFeature && indexPath.section == 0) {
        auto* banner = qobject_cast<KXAdvertisementCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXAdvertisementCell::kReuseIdentifier));
        // A banner is built only when none can be reused, and its tap callback is wired only at
        // that point, so a reused banner keeps the callback it was made with.
        if (!banner) {
            banner = new KXAdvertisementCell();
            // The callback holds a guarded pointer, so a tap that arrives after this controller is
            // gone does nothing.
            const QPointer<BrowseTableViewController> self(this);
            banner->adView()->setCallBack([self](quint64 index, const QString&) {
                if (self)
                    self->bannerTapped(int(index));
            });
        }
        // Images are given only to a banner whose ad view has none yet, so a reused banner keeps
        // its images even if m_featureImages has changed since. With no feature images the banner
        // is returned as it is.
        if (!m_featureImages.isEmpty() && banner->adView()->imageLinkURL().isEmpty()) {
            banner->adView()->setImageLinkURL(m_featureImages);
            banner->adView()->setPageControlShowStyle(3);
            banner->removeBgView();
        }
        return banner;
    }
    auto* cell = static_cast<BrowseMangaTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(BrowseMangaTableViewCell::kReuseIdentifier));
    // value() gives a null pointer for a row outside m_data, and in that case the dequeued cell is
    // returned unfilled.
    const std::shared_ptr<JSComic> comic = m_data.value(indexPath.row);
    if (!comic)
        return cell;
    const int row = indexPath.row;
    // Each button carries its row as a tag and drops every earlier connection to this controller.
    // A reused cell therefore fires once, for its new row, and the handlers below read the tag at
    // tap time.
    for (Button* button : {cell->avatarBtn(), cell->commentBtn(), cell->likeBtn(), cell->likeuserBtn(),
                           cell->shareBtn(), cell->replyButton()}) {
        button->setTag(row);
        button->disconnect(this);
    }
    connect(cell->avatarBtn(), &QAbstractButton::clicked, this,
            [this, b = cell->avatarBtn()] { tapAvatar(b->tag()); });
    connect(cell->commentBtn(), &QAbstractButton::clicked, this,
            [this, b = cell->commentBtn()] { tapComment(b->tag(), false); });
    connect(cell->replyButton(), &QAbstractButton::clicked, this,
            [this, b = cell->replyButton()] { tapComment(b->tag(), true); });
    connect(cell->likeBtn(), &QAbstractButton::clicked, this,
            [this, b = cell->likeBtn()] { tapLike(b->tag()); });
    connect(cell->likeuserBtn(), &QAbstractButton::clicked, this,
            [this, b = cell->likeuserBtn()] { tapFouceUser(b->tag()); });
    connect(cell->shareBtn(), &QAbstractButton::clicked, this,
            [this, b = cell->shareBtn()] { tapShare(b->tag()); });
    cell->mangaTitleLabel()->setText(KXLocalizedString("《%1》").arg(comic->title.value_or(QString())));
    cell->mangaTimeLabel()->setText(
        QStringLiteral("%1 %2").arg(KXFeedText::shortDate(comic->last_updated.value_or(QString())),
                                    KXFeedText::place(comic->location.value_or(QString()))));
    cell->likeCountLabel()->setText(QString::number(comic->likes.value_or(0)));
    cell->commentCountLabel()->setText(QString::number(comic->comments.value_or(0)));
    cell->shareCount()->setText(QString::number(comic->share.value_or(0)));
    cell->topicName()->setText(KXFeedText::topicTag(comic->topic_name));
    // Any nonzero sex shows the male icon; a missing or zero value shows the female one.
    const bool male = comic->sex.value_or(0) != 0;
    cell->nanSexIcon()->setVisible(male);
    cell->nvSexIcon()->setVisible(!male);
    cell->authorNameLabel()->setText(KXFeedText::nameOrAnonymous(comic->nickname));
    // The page label shows only for a positive count, e.g. 12 pages gives "12P". With 0 pages it
    // is hidden, but its text is still set.
    const qint64 pages = comic->block_count.value_or(0);
    cell->pageTitleLabel()->setVisible(pages > 0);
    cell->pageTitleLabel()->setText(QStringLiteral("%1P").arg(pages));
    cell->likeBtn()->setEnabled(true);
    // The like icon follows has_like and shows the filled picture for any nonzero value.
    showPicture(cell->likeIcon(),
                comic->has_like.value_or(0) != 0 ? QStringLiteral("S_like_s") : QStringLiteral("S_like"));
    // The cell's comment list is emptied first, so a reused cell never carries the previous
    // comic's comments.
    cell->setCommentArr({});
    // A loaded list, even an empty one, shows its first comment, or hides the area when it is
    // empty. With no list, the area and the no-comments label stay hidden until
    // showDanMaKuOnComicCell loads the comments.
    if (comic->commentArr) {
        cell->setCommentArr(*comic->commentArr);
        configCellComment(cell, comic->commentArr->value(0));
    } else {
        cell->hideCommentArea(true);
        cell->noCommentsLabel()->hide();
    }
    KXUtil::setImageView(cell->mangaImage(), comic->title_image.value_or(QString()),
                         QStringLiteral("Loading"));
    KXUtil::setImageView(cell->avatarImage(), comic->avatar.value_or(QString()),
                         QStringLiteral("LoadingAvatar"));
    // Follow is hidden on the user's own comics, and a missing author_id is compared as 0.
    cell->likeuserBtn()->setHidden(comic->author_id.value_or(0) == Settings::getUserId());
    setFollowButton(cell, *comic);
    return cell;
}

// A followed author gets grey outlined "Followed", anyone else pink outlined "Follow". The
// background is transparent in both cases, so only the border and title change.
void BrowseTableViewController::setFollowButton(BrowseMangaTableViewCell* cell, const JSComic& comic) {
    const bool followed = comic.has_follow.value_or(0) != 0;
    const QColor colour = followed ? QColor("#7e7e7e") : QColor("#fc6970");
    cell->likeuserBtn()->setTitle(followed ? KXLocalizedString("Followed") : KXLocalizedString("Follow"),
                                  Button::Normal);
    cell->likeuserBtn()->setTitleColor(colour, Button::Normal);
    cell->likeuserBtn()->setBorderColor(colour);
    cell->likeuserBtn()->setBorderWidth(1);
    cell->likeuserBtn()->setBackgroundColor(Qt::transparent);
}

void BrowseTableViewController::configCellComment(BrowseMangaTableViewCell* cell,
                                                  const std::shared_ptr<JSComicComment>& comment) {
    // A null comment, such as the first entry of an empty list, hides the comment area rather than
    // showing empty text.
    if (!comment) {
        cell->hideCommentArea(true);
        return;
    }
    cell->hideCommentArea(false);
    cell->comemntLabel()->setText(comment->message.value_or(QString()));
    cell->comentorName()->setText(KXFeedText::nameOrAnonymous(comment->nickname) + QStringLiteral(":"));
    KXUtil::setAvatarImageView(cell->commentorIcon(), comment->avatar.value_or(QString()),
                               QStringLiteral("LoadingAvatar"));
}

// Finds the shown cell of a comic by comparing comic ids over the visible rows of the comic
// section, so it still matches after m_data has been refilled with new objects. It returns null
// once the row has scrolled away.
BrowseMangaTableViewCell*
BrowseTableViewController::visibleCellOf(const std::shared_ptr<JSComic>& comic) const {
    if (!comic)
        return nullptr;
    for (const IndexPath& path : m_table->indexPathsForVisibleRows()) {
        if (path.section != comicSection())
            continue;
        const auto shown = m_data.value(path.row);
        if (shown && shown->comicId() == comic->comicId())
            return qobject_cast<BrowseMangaTableViewCell*>(m_table->cellForRowAtIndexPath(path));
    }
    return nullptr;
}

// Comments and bullet comments.

void BrowseTableViewController::loadComicCommentsByComic(const std::shared_ptr<JSComic>& comic) {
    // Requests the first page of comments, at most kCommentPageSize. A reply that fails, or that
    // arrives after the controller is gone, changes nothing, so the next rest asks again.
    if (!comic)
        return;
    const QPointer<BrowseTableViewController> self(this);
    KXAPI::getComicsComment(
        [self, comic](QList<std::shared_ptr<JSComicComment>> comments, QJsonValue,
                      std::optional<KXError> error) {
            if (!self || error)
                return;
            // The list is cached on the comic before the row is looked up, so a row that scrolled
            // away uses it next time without a new request.
            comic->commentArr = comments;
            // The reply finds its row by the comic, wherever that row is now.
            BrowseMangaTableViewCell* cell = self->visibleCellOf(comic);
            if (!cell) {
                KXLog("BrowseViewController no cell for the comments of %@", comic->comicId());
                return;
            }
            cell->setCommentArr(comments);
            // Only cells whose bullet comments actually started are recorded, so
            // stopCurrentDanMaku stops just those.
            if (cell->startBarrage())
                self->m_barrageViews.append(cell);
            self->configCellComment(cell, comments.value(0));
        },
        {{"comic_id", QString::number(comic->comicId())},
         {"page", "1"},
         {"pagesize", QString::number(kCommentPageSize)}},
        {"comic_id", "page", "pagesize"}, this);
}

// Runs when scrolling comes to rest, and only with the bullet-comment setting on. The banner row
// fails the cast and is skipped.
void BrowseTableViewController::showDanMaKu() {
    if (!Settings::getDanMaKuStatus())
        return;
    for (const IndexPath& path : m_table->indexPathsForVisibleRows())
        if (auto* cell = qobject_cast<BrowseMangaTableViewCell*>(m_table->cellForRowAtIndexPath(path)))
            showDanMaKuOnComicCell(cell, path);
}

void BrowseTableViewController::showDanMaKuOnComicCell(BrowseMangaTableViewCell* cell,
                                                       const IndexPath& indexPath) {
    const std::shared_ptr<JSComic> comic = m_data.value(indexPath.row);
    if (!comic)
        return;
    // Cached comments start at once. A comic without them gets a request, and its reply fills the
    // row if the row is still visible.
    if (comic->commentArr) {
        cell->setCommentArr(*comic->commentArr);
        if (cell->startBarrage())
            m_barrageViews.append(cell);
        configCellComment(cell, comic->commentArr->value(0));
    } else {
        loadComicCommentsByComic(comic);
    }
}

// Stops every recorded cell that still exists (the guarded pointers of destroyed cells are null),
// empties the record and raises m_shouldShowDanMaKu for its readers.
void BrowseTableViewController::stopCurrentDanMaku() {
    for (const auto& cell : m_barrageViews)
        if (cell)
            cell->stopBarrage();
    m_barrageViews.clear();
    m_shouldShowDanMaKu = true;
}

void BrowseTableViewController::didEndDisplayingCell(TableView*, TableViewCell* cell, const IndexPath&) {
    auto* comicCell = qobject_cast<BrowseMangaTableViewCell*>(cell);
    if (!comicCell)
        return;
    // Cancelling both image loads keeps a late image from landing in the cell after it is reused
    // for another row.
    comicCell->mangaImage()->cancelCurrentImageLoad();
    comicCell->avatarImage()->cancelCurrentImageLoad();
    // Bullet comments start only with the setting on, so only then is there one to stop and a
    // record to drop.
    if (Settings::getDanMaKuStatus()) {
        comicCell->stopBarrage();
        m_barrageViews.removeAll(QPointer<BrowseMangaTableViewCell>(comicCell));
    }
}

void BrowseTableViewController::scrollViewWillBeginDecelerating(ScrollView*) {
    m_willDecelerating = true;
}

void BrowseTableViewController::scrollViewDidEndDragging(ScrollView*, bool decelerate) {
    // A drag that stops the list outright shows bullet comments at once. A drag that throws the
    // list leaves that to scrollViewDidEndDecelerating, which also clears the flag set when
    // deceleration began.
    if (!decelerate && !m_willDecelerating)
        showDanMaKu();
}

void BrowseTableViewController::scrollViewDidEndDecelerating(ScrollView*) {
    m_willDecelerating = false;
    showDanMaKu();
}

// The task strip above the rows.

double BrowseTableViewController::heightForHeaderInSection(TableView*, int section) {
    // The strip belongs to section 0, which is the banner's section when there is one. It has no
    // height once it is switched off or the user has closed it.
    if (section != 0 || !m_showSection || m_haveClickHidden)
        return 0;
    // The header also collapses when the newest strip has hidden its bar because every task is
    // done. Before any strip exists, the full height is kept.
    return m_headView && m_headView->taskView()->isHidden() ? 0 : KXBrowseSectionView::kHeight;
}

QWidget* BrowseTableViewController::viewForHeaderInSection(TableView*, int section) {
    if (section != 0 || !m_showSection || m_haveClickHidden)
        return nullptr;
    // The table takes the header; a fresh strip each time keeps the table's ownership simple.
    auto* strip = new KXBrowseSectionView(QRect(0, 0, view()->width(), KXBrowseSectionView::kHeight));
    connect(strip->cancelTaskBtn(), &QAbstractButton::clicked, this,
            &BrowseTableViewController::hiddenTaskView);
    // m_headView follows the newest strip, which heightForHeaderInSection reads. Each new strip
    // asks the server for today's tasks on its own.
    m_headView = strip;
    strip->reloadSubView();
    return strip;
}
