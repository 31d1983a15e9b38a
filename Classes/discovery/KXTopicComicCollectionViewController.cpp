/*
 * Builds the grid of the user's comics that belong to no topic, with an extra first tile for a new
 * comic, and the tag chooser overlay that the form opens. The list pages through KXListPaging:
 * viewDidLoad and pull-to-refresh start from the first page, the load-more control asks for the
 * next one, and a reply is applied only if the paging still takes its request. Tapping a comic
 * stores it in m_comic and opens the popup form. The form's tag button opens a KXTopicTagChooser
 * whose changes rewrite m_selectedTags. The confirm button checks the title and tags, sends the
 * update, and pops the screen on success.
 */
#include "discovery/KXTopicComicCollectionViewController.h"

#include "account/KXAccountScreens.h"
#include "api/KXAPI.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "discovery/KXDiscoveryLogic.h"
#include "discovery/KXDiscoveryRoutes.h"
#include "discovery/KXDiscoveryViews.h"
#include "discovery/KXTopicViews.h"
#include "feeds/KXFeedCells.h"
#include "feeds/KXFeedViews.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "materials/KXResManager.h"
#include "store/KXComic.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>

// ---- tag chooser -----------------------------------------------------------------------------------

KXTopicTagChooser::KXTopicTagChooser(const QStringList& tags, const QStringList& selected, QWidget* parent)
    : QWidget(parent), m_tags(tags) {
    setObjectName(QStringLiteral("tagChooser"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    // A translucent black (alpha 160 of 255) fills the whole parent area, so the screen behind the
    // toggles stays visible but dimmed.
    palette.setColor(QPalette::Window, QColor(0, 0, 0, 160));
    setPalette(palette);
    const int columns = 3;
    // The layout width is at least 240: the parent's width less 40, or 300 without a parent. For
    // example, a 375-wide parent gives w = 335 and cell = (335 - 20) / 3 = 105.
    const int w = std::max(240, parent ? parent->width() - 40 : 300);
    const int cell = (w - 20) / columns;
    for (int i = 0; i < tags.size(); ++i) {
        auto* button = new KXPlainButton(KXUtil::getStringByCategoryTag(tags.at(i)), this);
        button->setObjectName(QStringLiteral("tag_") + tags.at(i));
        button->setCheckable(true);
        button->setChecked(selected.contains(tags.at(i)));
        button->setTitleFont("HelveticaNeue-Light", 13);
        button->setCornerRadius(3);
        // Tags fill rows left to right: tag i sits in column i % 3 and row i / 3, with rows 40
        // apart from y = 80. With cell 105, tag 4 lands at x = 135, y = 120, as a 95×32 button
        // leaving a 10-pixel gap.
        button->setGeometry(30 + (i % columns) * cell, 80 + (i / columns) * 40, cell - 10, 32);
        // The same colour rule serves the initial state and every later toggle, so the colours
        // always follow the checked state.
        const auto look = [button] {
            button->setBackgroundColor(button->isChecked() ? QColor(0xfc, 0x69, 0x70) : QColor(Qt::white));
            button->setTitleColor(button->isChecked() ? QColor(Qt::white) : QColor(0x66, 0x66, 0x66));
        };
        look();
        // Each toggle, including one made through toggle(), reports the whole selection joined by
        // commas, not just the tag that changed.
        connect(button, &QAbstractButton::toggled, this, [this, look] {
            look();
            emit tagsDidChange(selectedTags().join(QLatin1Char(',')));
        });
        m_buttons.append(button);
    }
    auto* done = new KXPlainButton(KXLocalizedString("OK"), this);
    done->setObjectName(QStringLiteral("tagChooserDone"));
    done->setBackgroundColor(QColor(0xfc, 0x69, 0x70));
    done->setTitleColor(Qt::white);
    // The OK button sits under the last row, and the row count is rounded up: 7 tags make 3 rows,
    // so its top is 80 + 120 + 10 = 210.
    done->setGeometry(30, 80 + int((tags.size() + columns - 1) / columns) * 40 + 10, w - 20, 36);
    // OK only deletes the overlay, and the controller's QPointer to it then reads null. The
    // selection was already reported on each toggle, so nothing is sent on close.
    connect(done, &QAbstractButton::clicked, this, &QWidget::deleteLater);
    if (parent)
        setGeometry(parent->rect());
}

// Buttons and tags were appended in the same loop, so index i of m_buttons belongs to index i of
// m_tags.
QStringList KXTopicTagChooser::selectedTags() const {
    QStringList chosen;
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons.at(i)->isChecked())
            chosen.append(m_tags.at(i));
    return chosen;
}

// An unknown tag does nothing. A known one flips its button, which fires toggled and with it
// tagsDidChange.
void KXTopicTagChooser::toggle(const QString& tag) {
    const int i = int(m_tags.indexOf(tag));
    if (i >= 0)
        m_buttons.at(i)->toggle();
}

// ---- grid ------------------------------------------------------------------------------------------

KXTopicComicCollectionViewController::KXTopicComicCollectionViewController(QObject* parent)
    : BaseViewController(parent) {}

// The collection view is the screen's whole view.
void KXTopicComicCollectionViewController::loadView() {
    m_grid = new CollectionView;
    m_grid->setObjectName(QStringLiteral("topicComicGrid"));
    setView(m_grid);
}

void KXTopicComicCollectionViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(KXLocalizedString("Publish TopicComic"));
    // Three items per row: a third of the screen width less 26, with height kept at 190/220 of the
    // width. A 375-wide screen gives items of about 116.3 × 100.5.
    const double w = (Screen::size().width() - 10 - 16) / 3.0;
    m_grid->setItemSize(QSizeF(w, w / 220 * 190));
    m_grid->setMinimumInteritemSpacing(5);
    m_grid->setMinimumLineSpacing(8);
    m_grid->setSectionInset(QMarginsF(5, 0, 5, 0));
    m_grid->setHeaderReferenceSize(QSizeF(Screen::size().width(), 30));
    // Two reuse identifiers: comic cards and the single "Create new" tile at item 0.
    m_grid->registerCell(KXComicCollectionCell::kReuseIdentifier, [] { return new KXComicCollectionCell; });
    m_grid->registerCell(QStringLiteral("KXTopicAddCollectionCell"),
                         [] { return new KXTopicAddCollectionCell; });
    QPalette palette = m_grid->palette();
    palette.setColor(QPalette::Window, QColor(0xe9, 0xe9, 0xe9));
    m_grid->setPalette(palette);
    m_grid->setDataSource(this);
    m_grid->setDelegate(this);
    navigationItem()->setLeftBarButtonItem(
        KXAccountScreens::backItem(QStringLiteral("topicGridBack"), [this] {
            if (navigationController())
                navigationController()->popViewController(true);
        }));
    // The first page is requested before the refresh and load-more controls exist; the reply
    // checks both pointers before using them.
    getComicList(true);
    m_refresh = new RefreshControl(m_grid);
    m_more = new LoadMoreControl(m_grid);
    connect(m_refresh, &RefreshControl::refreshRequested, this,
            &KXTopicComicCollectionViewController::refresh);
    connect(m_more, &LoadMoreControl::loadMoreRequested, this,
            &KXTopicComicCollectionViewController::loadMore);
    m_grid->reloadData();
}

void KXTopicComicCollectionViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
    if (navigationController())
        navigationController()->setNavigationBarHidden(false, animated);
    // This page-view log starts here and ends under the same name in viewWillDisappear.
    KXUtil::beginLogPageView(QStringLiteral("画题来一张"));
}

void KXTopicComicCollectionViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("画题来一张"));
}

void KXTopicComicCollectionViewController::refresh() {
    getComicList(true);
}

void KXTopicComicCollectionViewController::loadMore() {
    // Once the paging reports the end, every further load-more shows the toast again instead of
    // sending a request.
    if (m_paging.isAll()) {
        m_more->setNoMoreData(); // off for the rest of the screen's life
        KXUtil::showAlertToastWithMessage(KXLocalizedString("That's all."));
        return;
    }
    getComicList(false);
}

void KXTopicComicCollectionViewController::getComicList(bool reload) {
    // Each start call returns an empty optional when the paging refuses to begin a request.
    const auto request = reload ? m_paging.startRefresh() : m_paging.startNext();
    // A refused refresh returns without touching either control.
    if (!request) {
        if (!reload && m_more)
            m_more->endLoading(); // a page is on its way
        return;
    }
    KXAPI::getMyComicNothaveTopic(
        {{"page", request->page}, {"pagesize", m_paging.pageSize()}}, {"page", "pagesize"},
        [this, request = *request](QList<std::shared_ptr<JSComic>> comics, std::optional<KXError> error) {
            // A reply is dropped unless the paging still takes its request, so a reply the paging
            // no longer expects changes nothing.
            if (!m_paging.take(request))
                return;
            // An empty page changes nothing; only a full page moves the counter on.
            const bool full = comics.size() >= m_paging.pageSize();
            // With page size 20, a reply of 12 comics calls arrived(request, true, false), and a
            // reply of 20 calls arrived(request, false, true). An error or an empty reply calls
            // nothing.
            if (!error && !comics.isEmpty())
                m_paging.arrived(request, !full, full);
            if (m_refresh)
                m_refresh->endRefreshing();
            // The footer is ended only while it is loading, so a no-more-data state is left as it
            // is.
            if (m_more && m_more->state() == LoadMoreControl::State::Loading)
                m_more->endLoading();
            // takePage decides how the page joins m_comics for a refresh or a next page; the grid
            // reloads only when it returns true.
            if (KXDiscoveryViews::takePage(m_comics, comics, request.refresh, error))
                m_grid->reloadData();
        },
        this);
}

CollectionViewCell* KXTopicComicCollectionViewController::cellForItemAtIndexPath(CollectionView* view,
                                                                                 const IndexPath& indexPath) {
    // Item 0 is always the add tile, so comics start at item 1 and comic n sits at item n + 1.
    if (indexPath.item() == 0) {
        auto* cell = static_cast<KXTopicAddCollectionCell*>(
            view->dequeueReusableCell(QStringLiteral("KXTopicAddCollectionCell"), indexPath));
        cell->iconView()->setPixmap(QPixmap::fromImage(KXAppImage::named(QStringLiteral("S_add_topic"))));
        cell->titleLabel()->setText(KXLocalizedString("Create new"));
        return cell;
    }
    auto* cell = static_cast<KXComicCollectionCell*>(
        view->dequeueReusableCell(KXComicCollectionCell::kReuseIdentifier, indexPath));
    // value() gives a null pointer for an index outside the list, and the cell is then returned
    // unfilled.
    const auto comic = m_comics.value(indexPath.item() - 1);
    if (!comic)
        return cell;
    // Missing fields show as an empty text or as 0.
    cell->titleLabel()->setText(KXLocalizedString("《%1》").arg(comic->title.value_or(QString())));
    cell->setBottomLine(comic->nickname.value_or(QString()), QString::number(comic->comments.value_or(0)),
                        QString::number(comic->likes.value_or(0)));
    // The heart only shows here; its tap does nothing on this screen.
    cell->likeButton()->setTag(indexPath.item());
    cell->showEditLabel()->setText(KXLocalizedString("Draft"));
    cell->showEditLabel()->setVisible(isDraft(*comic));
    // A has_like other than 0 shows the filled heart "xin02"; otherwise "xin01" is shown.
    KXFeedViews::showPicture(cell->likeView(), comic->has_like.value_or(0) != 0 ? QStringLiteral("xin02")
                                                                                : QStringLiteral("xin01"));
    KXUtil::setImageView(cell->titleImageView(), comic->title_image.value_or(QString()),
                         QStringLiteral("S_add_topic"));
    return cell;
}

// Examples: " 12abc" trims to "12abc", reads as 12, and is not a draft. "", "abc" and "-5" read as
// 0 (a minus sign is not a digit), so they are drafts.
bool KXTopicComicCollectionViewController::isDraft(const JSComic& comic) {
    // Read as a number, the way the server's text is taken: the leading digits, else 0.
    const QString published = comic.published.value_or(QString()).trimmed();
    qsizetype digits = 0;
    while (digits < published.size() && published.at(digits).isDigit())
        ++digits;
    return published.left(digits).toLongLong() == 0;
}

void KXTopicComicCollectionViewController::didSelectItemAtIndexPath(CollectionView*,
                                                                    const IndexPath& indexPath) {
    if (indexPath.item() == 0) {
        createNew();
        return;
    }
    if (const auto comic = m_comics.value(indexPath.item() - 1))
        openForm(comic);
}

// The comic is kept for the tag chooser and the upload. Its tags go through initialTopicTags, and
// each open builds a new form.
void KXTopicComicCollectionViewController::openForm(const std::shared_ptr<JSComic>& comic) {
    m_comic = comic;
    m_selectedTags = KXDiscoveryLogic::initialTopicTags(comic->tags.value_or(QString()));
    m_form = KXPopupView::initWithComicInfo(*comic);
    m_form->setDelegate(this);
    if (m_form->showTagLabel())
        m_form->showTagLabel()->setText(KXDiscoveryLogic::tagLine(m_selectedTags));
    m_form->popup();
}

void KXTopicComicCollectionViewController::showTagspopView(QAbstractButton*) {
    if (!m_comic)
        return;
    // The chooser covers the form's window while the form is alive, else this screen's window.
    QWidget* host = m_form ? m_form->window() : view()->window();
    m_chooser = new KXTopicTagChooser(KXDiscoveryLogic::defaultTopicTags(),
                                      m_comic->tags.value_or(QString()).split(QLatin1Char(',')), host);
    connect(m_chooser, &KXTopicTagChooser::tagsDidChange, this,
            &KXTopicComicCollectionViewController::tagsDidChange);
    m_chooser->show();
    m_chooser->raise();
}

void KXTopicComicCollectionViewController::tagsDidChange(const QString& tags) {
    // SkipEmptyParts turns an empty joined string into an empty list, which the confirm step then
    // refuses.
    m_selectedTags = tags.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (m_form && m_form->showTagLabel())
        m_form->showTagLabel()->setText(KXDiscoveryLogic::tagLine(m_selectedTags));
}

void KXTopicComicCollectionViewController::inputPopViewButtonClick(int tag) {
    // Only the confirm button acts; any other tag, or a form already gone, is ignored.
    if (tag != KXPopupView::kConfirmTag || !m_form)
        return;
    // The title is read from the first line edit found in the form.
    const QLineEdit* field = m_form->findChild<QLineEdit*>();
    const QString title = KXDiscoveryLogic::cleanedTitle(field ? field->text() : QString());
    // A missing title is reported before missing tags, and either one keeps the form open.
    if (title.isEmpty()) {
        KXUtil::showTostWithMessage(KXLocalizedString("Type something please."), QStringLiteral("noTitles"));
        return;
    }
    if (m_selectedTags.isEmpty()) {
        KXUtil::showTostWithMessage(KXLocalizedString("Please select at least one tag!"),
                                    QStringLiteral("noTags"));
        return;
    }
    addComicToTopic(title);
    // The form is hidden right after the request goes out, before any reply.
    m_form->hideAndStopIndicator();
}

void KXTopicComicCollectionViewController::addComicToTopic(const QString& title) {
    // The local copy ties the reply to the comic that was sent, even if m_comic changes meanwhile.
    const auto comic = m_comic;
    if (!comic)
        return;
    QVariantMap parameters;
    QStringList keys;
    // Every parameter is also recorded in keys, so the key list keeps the insertion order.
    const auto add = [&](const char* key, const QVariant& value) {
        parameters.insert(QLatin1String(key), value);
        keys.append(QLatin1String(key));
    };
    add("id", comic->comic_id.value_or(0));
    add("title", title);
    // font_face and block_count are sent only when the comic has them.
    if (comic->font_face)
        add("font_face", *comic->font_face);
    add("data_json", comic->data_json.value_or(QString()));
    add("title_image", comic->title_image.value_or(QString()));
    add("allow_edit", 0);
    add("auto", 1);
    add("tags",
        m_selectedTags.isEmpty() ? comic->tags.value_or(QString()) : m_selectedTags.join(QLatin1Char(',')));
    add("category", QStringLiteral("manga"));
    if (comic->block_count)
        add("block_count", *comic->block_count);
    // topic_id is sent only for a positive id.
    if (m_topicId > 0)
        add("topic_id", m_topicId);
    KXAPI::updateComic(
        [this, comic](std::shared_ptr<JSComic>, std::shared_ptr<JSAchievement>,
                      std::optional<KXError> error) {
            // On an error the comic stays in the grid and the toast asks the user to try again.
            if (error) {
                KXLog(
                    QStringLiteral("DrawViewController saveData error %1").arg(error->localizedDescription));
                KXUtil::showTostWithMessage(KXLocalizedString("There is an error, please try again later."));
                return;
            }
            // On success the stored comic is marked state 1 by id. removeAll compares the shared
            // pointers, so only this very object leaves the list.
            KXComic::updateComicProperty(QStringLiteral("state"), 1, comic->comic_id.value_or(0),
                                         managedObjectContext());
            m_comics.removeAll(comic);
            m_grid->reloadData();
            KXUtil::showTostWithMessage(KXLocalizedString("Add to topic successfully!"),
                                        QStringLiteral("successed"));
            if (navigationController())
                navigationController()->popViewController(true);
        },
        parameters, keys, this);
}

void KXTopicComicCollectionViewController::createNew() {
    // The checks run in order: a package import still running, then the one-time merge, then the
    // editor.
    if (Settings::getImportState()) {
        KXUtil::showTostWithMessage(
            KXLocalizedString("Packages are still being downloaded, please wait ..."));
        return;
    }
    if (!Settings::getDIYMergeStatus()) {
        if (m_merging)
            return;
        // The editor needs the built-in packages: merge them once; the user taps again afterwards.
        m_merging = true;
        KXProgressHUD::showActivityWithMessage(KXLocalizedString("Loading"));
        // The merge callback may run after the screen is gone, so only m_merging goes through the
        // guarded pointer; the HUD and settings do not need the screen.
        QPointer<KXTopicComicCollectionViewController> self(this);
        KXResManager::sharedInstance()->mergePackages({}, [self](std::optional<KXError> error) {
            KXProgressHUD::hide();
            if (self)
                self->m_merging = false;
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            Settings::setDIYMergeStatus(true);
        });
        return;
    }
    KXDiscoveryRoutes::openEditorForTopic(this, m_topicId);
}
