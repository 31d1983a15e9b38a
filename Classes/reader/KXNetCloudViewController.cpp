/*
 * Shows one cloud comic, fetched by its id, as a two-section table: the comic's pictures in
 * section 0 and a preview of its comments in section 1, under a toolbar for sharing, comments and
 * likes. viewDidLoad builds the table and toolbar and starts two requests. The comic reply fills
 * m_cloundComic and m_dataArray and reloads the table. The comment reply goes to the base page's
 * applyCommentPreview. Like and favourite each pass a model callback, which changes the shared
 * comic object, and a screen callback, which updates widgets. Saving downloads every picture at
 * once, joins them top to bottom, stores the result in the photo album and reports the outcome
 * through imageSaved.
 */
#include "reader/KXNetCloudViewController.h"

#include "account/KXAccountManager.h"
#include "api/JSResponse.h"
#include "api/KXAPI.h"
#include "api/NSURLKXServer.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "foundation/KXLinks.h"
#include "foundation/KXNumber.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "net/ImageDownloader.h"
#include "reader/KXReaderRoutes.h"
#include "rewards/KXRewardAnimationObject.h"
#include "store/JSAchievement.h"
#include "store/JSCloundComic.h"
#include "store/JSCloundPhoto.h"
#include "store/JSComicComment.h"
#include "store/JSUserProfile.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/PhotoAlbum.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXButtonImageTitle.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXUtilUI.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace {

// The same identifier registers the cell factory in viewDidLoad and dequeues in
// cellForRowAtIndexPath, and the static_cast there relies on it yielding only KXCloundComicCell.
const QString kCloudPictureCell = QStringLiteral("KXCloundComicCell");

// One picture of the comic.
class KXCloundComicCell : public TableViewCell {
  public:
    KXCloundComicCell() : TableViewCell(Style::Default, kCloudPictureCell) {
        comicImage = new ImageView(contentView());
        comicImage->setObjectName(QStringLiteral("cloudPicture"));
        // ScaleToFill stretches the picture to the cell. pictureRowHeight picks a row height that
        // keeps the picture's proportions when it is shrunk to the width.
        comicImage->setContentMode(ImageView::ContentMode::ScaleToFill);
    }
    ImageView* comicImage;

  protected:
    void layoutSubviews() override {
        TableViewCell::layoutSubviews();
        // The image covers the whole content view on every layout, so the row height alone sets
        // its size.
        comicImage->setGeometry(contentView()->rect());
    }
};

// Builds a rich-text label with the word in the default colour and the value in #fc6970, for
// example "Views 12" with only "12" coloured. Both parts are HTML-escaped, so markup characters in
// a value appear as plain text.
QLabel* cloudFooterLabel(QWidget* parent, const QString& word, const QString& value,
                         Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 15));
    label->setTextFormat(Qt::RichText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setText(QStringLiteral("%1 <span style=\"color:#fc6970\">%2</span>")
                       .arg(word.toHtmlEscaped(), value.toHtmlEscaped()));
    return label;
}

// Toolbar buttons get a white 13-point title to stand out on the dark toolbar, and the object name
// lets stylesheets and lookups find them.
KXPlainButton* cloudToolButton(QWidget* parent, const char* name, const QString& title) {
    auto* button = new KXPlainButton(title, parent);
    button->setObjectName(QLatin1String(name));
    button->setTitleFont("HelveticaNeue-Medium", 13);
    button->setTitleColor(Qt::white);
    return button;
}

} // namespace

KXNetCloudViewController::KXNetCloudViewController(QObject* parent) : KXCommentPreviewPage(parent) {}

KXNetCloudViewController::~KXNetCloudViewController() {
    // QPointer yields null once a panel is destroyed elsewhere, and deleting null does nothing, so
    // each panel is freed at most once here.
    delete m_popView.data();
    delete m_morePanel.data();
}

// Picture 1200×900 in a 400-wide view gives 900·400/1200 = 300. A 300×200 picture in the same view
// keeps 200 and is never enlarged. A missing or non-positive size gives a row of height 0.
double KXNetCloudViewController::pictureRowHeight(double pictureWidth, double pictureHeight,
                                                  double viewWidth) {
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return 0;
    return pictureWidth > viewWidth ? pictureHeight * viewWidth / pictureWidth : pictureHeight;
}

// An empty list returns a null image, and a single picture comes back unchanged. Each step paints
// the result so far on top and the next picture below it, stretched to the first picture's width.
// For example, 600×400 then 800×300 yields 600×700. RGB32 on a white fill drops any transparency.
QImage KXNetCloudViewController::joinPictures(const QList<QImage>& pictures) {
    if (pictures.isEmpty())
        return {};
    QImage base = pictures.first();
    for (qsizetype i = 1; i < pictures.size(); ++i) {
        const QImage& added = pictures.at(i);
        QImage joined(base.width(), base.height() + added.height(), QImage::Format_RGB32);
        joined.fill(Qt::white);
        QPainter painter(&joined);
        painter.drawImage(QPoint(0, 0), base);
        painter.drawImage(QRect(0, base.height(), base.width(), added.height()), added);
        painter.end();
        base = joined;
    }
    return base;
}

// ---- set-up ---------------------------------------------------------------------------------------

void KXNetCloudViewController::viewDidLoad() {
    KXCommentPreviewPage::viewDidLoad();
    // The filter watches the view's own resizes and re-runs layout().
    view()->installEventFilter(this);
    m_tableView = new TableView(TableView::Style::Grouped, view());
    m_tableView->setObjectName(QStringLiteral("cloudTable"));
    m_tableView->registerCell(kCloudPictureCell, [] { return new KXCloundComicCell(); });
    m_tableView->registerCell(KXCommentCell::kReuseIdentifier, [] { return new KXCommentCell(); });
    // The 50-point bottom inset lets the last footer scroll clear of the 44-point toolbar that
    // covers the bottom of the view.
    m_tableView->setContentInset(QMarginsF(0, -30, 0, 50));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
    // Both requests return at once when m_comicId is 0, so the id must be set before the view
    // loads.
    getCloudComic();
    getCommentList();

    KXNavigationBarStyle::configNavigationBar(this);
    navigationItem()->setLeftBarButtonItem(KXReaderRoutes::barButton(
        QStringLiteral("BackButton"), KXLocalizedString("Back"), [this]() { clickToBack(); }));
    navigationItem()->setRightBarButtonItem(KXReaderRoutes::barButton(
        QStringLiteral("MoreBtn"), KXLocalizedString("More"), [this]() { onRightBarButton(); }));
    // setUpToolBar must run before layout, which uses the toolbar, comment button and badge and
    // only checks m_tableView.
    setUpToolBar();
    layout();
}

void KXNetCloudViewController::viewWillAppear(bool animated) {
    KXCommentPreviewPage::viewWillAppear(animated);
    // The same page name must be used in viewWillDisappear so that each begin is paired with its
    // end.
    KXUtil::beginLogPageView(QStringLiteral("Tessel云详情"));
}

void KXNetCloudViewController::viewWillDisappear(bool animated) {
    KXCommentPreviewPage::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("Tessel云详情"));
}

bool KXNetCloudViewController::eventFilter(QObject* watched, QEvent* event) {
    // Every resize of the view re-lays the page, and the event still goes on to the base page.
    if (watched == view() && event->type() == QEvent::Resize)
        layout();
    return KXCommentPreviewPage::eventFilter(watched, event);
}

void KXNetCloudViewController::layout() {
    // Resizes that arrive before viewDidLoad has built the widgets are ignored.
    if (!m_tableView)
        return;
    const QRect area = view()->rect();
    m_tableView->setGeometry(area);
    m_toolBar->setGeometry(0, area.height() - kToolBarHeight, area.width(), kToolBarHeight);
    // The width is cut into three slots, and each button is 80 wide and centred in the slot stored
    // in its "slot" property. For example, a width of 375 gives third = 125, and slot 1 starts at
    // 125 + 22 = 147.
    const int third = area.width() / 3;
    const QList<KXPlainButton*> buttons = m_toolBar->findChildren<KXPlainButton*>();
    for (KXPlainButton* button : buttons) {
        const int slot = button->property("slot").toInt();
        button->setGeometry(slot * third + (third - 80) / 2, 0, 80, kToolBarHeight);
    }
    // The 41×19 badge spans from 50 to 31 above the bottom, so it overlaps the toolbar's top edge.
    // Its x is taken from the comment button, which works because the toolbar starts at x 0 in the
    // view.
    QRect badge(0, area.height() - 50, 41, 19);
    badge.moveCenter(QPoint(m_commentButton->geometry().center().x(), badge.center().y()));
    m_commentCountLabel->setGeometry(badge);
    // Raising keeps the toolbar and badge above the table, which fills the same area.
    m_toolBar->raise();
    m_commentCountLabel->raise();
}

void KXNetCloudViewController::setUpToolBar() {
    m_toolBar = new QWidget(view());
    m_toolBar->setObjectName(QStringLiteral("cloudToolBar"));
    m_toolBar->setAutoFillBackground(true);
    QPalette palette = m_toolBar->palette();
    // Black at alpha 200 leaves the pictures faintly visible under the bar.
    palette.setColor(QPalette::Window, QColor(0, 0, 0, 200));
    m_toolBar->setPalette(palette);
    KXPlainButton* share = cloudToolButton(m_toolBar, "cloudShare", KXLocalizedString("Share"));
    // layout() reads this property to place the button in the first third.
    share->setProperty("slot", 0);
    connect(share, &KXPlainButton::clicked, this, &KXNetCloudViewController::handleButtonShareClicked);
    m_commentButton = cloudToolButton(m_toolBar, "cloudComment", KXLocalizedString("Comment"));
    m_commentButton->setProperty("slot", 1);
    m_commentButton->setTag(120);
    connect(m_commentButton, &KXPlainButton::clicked, this,
            &KXNetCloudViewController::handleButtonCommentClicked);
    m_likeButton = cloudToolButton(m_toolBar, "cloudLike", KXLocalizedString("Like"));
    m_likeButton->setProperty("slot", 2);
    connect(m_likeButton, &KXPlainButton::clicked, this, &KXNetCloudViewController::handleButtonLikeClicked);
    m_toolBar->show();

    // The badge starts at 0 until commentCountChanged writes the real count.
    m_commentCountLabel = new QLabel(QStringLiteral("0"), view());
    m_commentCountLabel->setObjectName(QStringLiteral("cloudCommentCount"));
    m_commentCountLabel->setAlignment(Qt::AlignCenter);
    m_commentCountLabel->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 14));
    m_commentCountLabel->setStyleSheet(
        QStringLiteral("background: #fc6970; color: white; border-radius: 3px;"));
    m_commentCountLabel->show();
}

void KXNetCloudViewController::likeBarbuttonCheckStatus() {
    // With no comic, or no has_like field, the button shows the not-liked title.
    const bool liked = m_cloundComic && m_cloundComic->has_like.value_or(0) != 0;
    m_likeButton->setText(liked ? KXLocalizedString("Liked") : KXLocalizedString("Like"));
}

void KXNetCloudViewController::getCloudComic() {
    if (m_comicId == 0)
        return;
    // The QPointer makes a reply that arrives after the page is gone do nothing.
    QPointer<KXNetCloudViewController> self(this);
    KXAPI::getCloundComicsOfTag(
        {{"comic_id", m_comicId}},
        [self](std::shared_ptr<JSCloundComic> comic, std::optional<KXError> error) {
            if (!self)
                return;
            if (error || !comic) {
                // With no comic and no error, the toast text is empty.
                KXUtil::showAlertToastWithMessage(error ? error->localizedDescription : QString());
            } else {
                self->m_cloundComic = comic;
                // Null photos are dropped, so the cell and height code can dereference every
                // entry.
                for (const std::shared_ptr<JSCloundPhoto>& photo :
                     comic->content.value_or(QList<std::shared_ptr<JSCloundPhoto>>()))
                    if (photo)
                        self->m_dataArray.append(photo);
            }
            // This runs after success and after failure alike: the title is empty when there is no
            // comic, the table reloads and comicLoaded fires either way.
            self->setTitle(self->m_cloundComic ? self->m_cloundComic->title.value_or(QString()) : QString());
            self->likeBarbuttonCheckStatus();
            self->m_tableView->reloadData();
            emit self->comicLoaded();
        },
        this);
}

void KXNetCloudViewController::getCommentList() {
    if (m_comicId == 0)
        return;
    QPointer<KXNetCloudViewController> self(this);
    // Only the first page of kPreviewSize comments is requested. The base page stores them and the
    // total count.
    KXAPI::getCloundComicCommentList(
        {{"comic_id", m_comicId}, {"page", 1}, {"pagesize", kPreviewSize}},
        [self](QList<std::shared_ptr<JSComicComment>> comments, QJsonValue count,
               std::optional<KXError> error) {
            if (self)
                self->applyCommentPreview(comments, count, error);
        },
        this);
}

// ---- table ----------------------------------------------------------------------------------------

int KXNetCloudViewController::numberOfRowsInSection(TableView*, int section) {
    // Section 0 lists pictures and section 1 lists the comment preview.
    return section == 0 ? int(m_dataArray.size()) : int(m_commentArray.size());
}

TableViewCell* KXNetCloudViewController::cellForRowAtIndexPath(TableView* tableView,
                                                               const IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto* cell =
            static_cast<KXCloundComicCell*>(tableView->dequeueReusableCellWithIdentifier(kCloudPictureCell));
        // The cell shows the "Loading" image until the picture at this row's path arrives.
        KXUtil::setImageView(cell->comicImage, m_dataArray.at(indexPath.row)->image.value_or(QString()),
                             QStringLiteral("Loading"));
        return cell;
    }
    // Comment cells come from the base page's commentCell.
    return commentCell(tableView, indexPath.row);
}

double KXNetCloudViewController::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (indexPath.section == 0) {
        const JSCloundPhoto& photo = *m_dataArray.at(indexPath.row);
        // Heights are measured against the view's width, and a missing width or height collapses
        // the row to 0.
        return pictureRowHeight(double(photo.width.value_or(0)), double(photo.height.value_or(0)),
                                view()->width());
    }
    return KXCommentCell::heightForComment(*m_commentArray.at(indexPath.row), tableView->width());
}

QWidget* KXNetCloudViewController::viewForFooterInSection(TableView* tableView, int section) {
    const int width = tableView->width();
    if (section == 0) {
        // Before the comic has loaded, the picture section has no footer.
        if (!m_cloundComic)
            return nullptr;
        auto* footer = new QWidget();
        footer->resize(width, 40);
        // The footer places views on the left, tags in a 160-wide centre label and likes on the
        // right, each 10 from its edge. The table gives the footer 50 points of height.
        cloudFooterLabel(footer, KXLocalizedString("Views"),
                         QString::number(m_cloundComic->views.value_or(0)), Qt::AlignLeft)
            ->setGeometry(10, 10, 100, 20);
        auto* tags = new QLabel(
            QStringLiteral("%1:%2").arg(KXLocalizedString("Tags"), m_cloundComic->tags.value_or(QString())),
            footer);
        tags->setStyleSheet(QStringLiteral("color: #fc6970;"));
        tags->setAlignment(Qt::AlignCenter);
        tags->setGeometry((width - 160) / 2, 10, 160, 20);
        cloudFooterLabel(footer, KXLocalizedString("Like"), QString::number(m_cloundComic->likes.value_or(0)),
                         Qt::AlignRight)
            ->setGeometry(width - 110, 10, 100, 20);
        return footer;
    }
    KXPlainButton* more =
        moreCommentsButton(tableView, KXLocalizedString("Morecomments"), QStringLiteral("cloudMoreComments"));
    // The comment section's footer is the container that holds the base page's more-comments
    // button, or nothing when the base page returns no button.
    return more ? more->parentWidget() : nullptr;
}

void KXNetCloudViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    // Taps on pictures and on rows past the end of the comment list are ignored.
    if (indexPath.section != 1 || indexPath.row >= m_commentArray.size())
        return; // pictures take no taps
    // The tapped comment becomes the reply target, and the base page then checks login and opens
    // the comment input.
    m_commentToReply = m_commentArray.at(indexPath.row);
    judgeLoginAndCommentShow();
}

// ---- comments -------------------------------------------------------------------------------------

bool KXNetCloudViewController::setCommentListItem(KXCommentsTableViewController* list) const {
    // Before the details arrived there is no id: the list then loads nothing.
    if (m_cloundComic)
        list->setCloud_id(m_cloundComic->id.value_or(0));
    // It returns true whether or not an id was set.
    return true;
}

void KXNetCloudViewController::commentCountChanged() {
    // The badge mirrors m_commentCount, which the base page keeps.
    m_commentCountLabel->setText(QString::number(m_commentCount));
}

// ---- like, favourite, report ----------------------------------------------------------------------

void KXNetCloudViewController::handleButtonLikeClicked() {
    // A user who is not logged in is sent to the login page and no like is sent.
    if (!Settings::isLogin()) {
        presentLogin();
        return;
    }
    // A liked comic is liked once: nothing is sent again.
    if (!m_cloundComic || m_cloundComic->has_like.value_or(0) != 0)
        return;
    // The model callback holds its own copy of the comic, so its change lands on the same object
    // even if the page is gone.
    const std::shared_ptr<JSCloundComic> comic = m_cloundComic;
    comic->has_like = 1; // a second tap before the answer sends nothing either
    // On failure has_like is cleared again so another tap can retry. On success the count rises,
    // for example from 7 to 8.
    auto model = [comic](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>,
                         std::optional<KXError> error) {
        if (error)
            comic->has_like = 0;
        else
            comic->likes = comic->likes.value_or(0) + 1;
    };
    // On success the button is retitled from has_like and the reward is animated at the centre of
    // the view. On failure only the error is shown.
    auto screen = [this](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement> reward,
                         std::optional<KXError> error) {
        if (error) {
            KXUtil::showAlertToastWithMessage(error->localizedDescription);
            return;
        }
        likeBarbuttonCheckStatus();
        KXRewardAnimationObject::initWithAchievement(reward)->showAnimationInView(
            view(), QRectF(view()->rect()).center(), 0, 0);
    };
    KXAPI::CloundComicLike({{"comic_id", m_comicId}}, {model, screen}, this);
}

void KXNetCloudViewController::onRightBarButton() {
    // A new set of three buttons is built on every open.
    QList<QAbstractButton*> buttons;
    const auto add = [&buttons](const char* name, const char* image, const QString& title) {
        auto* button = new Button();
        button->setObjectName(QLatin1String(name));
        KXButtonImageTitle::setImageWithBottomTitle(button, KXAppImage::named(QLatin1String(image)), title,
                                                    Fonts::font(QStringLiteral("HelveticaNeue-Light"), 11),
                                                    10, 0);
        button->setTitleColor(Qt::black);
        buttons << button;
        return button;
    };
    const bool favourite = m_cloundComic && m_cloundComic->has_favorite.value_or(0) != 0;
    // The favourite button is kept so that onFavorite's reply can retitle it.
    m_favoriteButton = add("cloudFavorite", "FavoriteButton",
                           favourite ? KXLocalizedString("Unfavorite") : KXLocalizedString("Favorite"));
    connect(m_favoriteButton, &Button::clicked, this, &KXNetCloudViewController::onFavorite);
    connect(add("cloudSaveImage", "SaveImageButton", KXLocalizedString("SaveImage")), &Button::clicked, this,
            &KXNetCloudViewController::onSaveImage);
    connect(add("cloudReport", "ReportButton", KXLocalizedString("Report")), &Button::clicked, this,
            &KXNetCloudViewController::onComicReport);
    // Any panel from a previous open is deleted before the new one replaces it.
    delete m_morePanel.data();
    m_morePanel = KXPopupView::initWithButtons(buttons);
    // With auto-delete off, the panel lives until the next open or the destructor deletes it.
    m_morePanel->setAutoDelete(false);
    m_morePanel->popup();
}

void KXNetCloudViewController::onFavorite() {
    if (!Settings::isLogin()) {
        presentLogin();
        return;
    }
    if (!m_cloundComic)
        return;
    const std::shared_ptr<JSCloundComic> comic = m_cloundComic;
    QPointer<Button> button(m_favoriteButton);
    // The current state picks the call: an already favourited comic is unfavourited.
    const bool remove = comic->has_favorite.value_or(0) != 0;
    // Only on success does the model flip has_favorite and move the account's favourite count by 1
    // up or down.
    auto model = [comic, remove](std::optional<KXError> error) {
        if (error)
            return;
        comic->has_favorite = remove ? 0 : 1;
        // The favourites list holds cloud comics too: the Me tab's count follows.
        KXAccountManager::moveFavoriteCount(remove ? -1 : 1);
    };
    // The button is held through a QPointer, since reopening the panel may have deleted it before
    // the reply.
    auto screen = [button, remove](std::optional<KXError> error) {
        if (error) {
            KXUtil::showAlertToastWithMessage(error->localizedDescription);
            return;
        }
        if (button)
            button->setTitle(remove ? KXLocalizedString("Favorite") : KXLocalizedString("Unfavorite"));
        KXUtil::showTostWithMessage(remove ? KXLocalizedString("Cancel collection success")
                                           : KXLocalizedString("Collection success"));
    };
    using Envelope = std::shared_ptr<JSResponse>;
    using Reward = std::shared_ptr<JSAchievement>;
    // The unfavourite reply carries no achievement, so each endpoint gets wrappers that feed the
    // same model and screen callbacks.
    if (remove)
        KXAPI::CloundComicUnFavorite({{"comic_id", m_comicId}},
                                     {[model](Envelope, std::optional<KXError> error) { model(error); },
                                      [screen](Envelope, std::optional<KXError> error) { screen(error); }},
                                     this);
    else
        KXAPI::CloundComicFavorite(
            {{"comic_id", m_comicId}},
            {[model](Envelope, Reward, std::optional<KXError> error) { model(error); },
             [screen](Envelope, Reward, std::optional<KXError> error) { screen(error); }},
            this);
}

void KXNetCloudViewController::onComicReport() {
    // The click is logged first, then the report page is opened for this comic's id.
    KXUtil::clickEvent(QStringLiteral("UM_COMIC_CALLPO"));
    KXReaderRoutes::reportComic(m_comicId, this);
}

// ---- save -----------------------------------------------------------------------------------------

void KXNetCloudViewController::onSaveImage() {
    KXUtil::clickEvent(QStringLiteral("UM_COMIC_LIST_SAVEIMAGE"));
    QStringList paths;
    // Photos without an image path are skipped, and the remaining paths keep the picture order.
    for (const std::shared_ptr<JSCloundPhoto>& photo : std::as_const(m_dataArray))
        if (!photo->image.value_or(QString()).isEmpty())
            paths << photo->image.value_or(QString());
    // Nothing happens with no paths or while a save is already running; m_saving lets only one
    // save run at a time.
    if (paths.isEmpty() || m_saving)
        return;
    m_saving = true;
    // Fetched side by side, joined in their order once all are in; one failure saves nothing.
    struct Fetch {
        QList<QImage> pictures;
        int pending = 0;
        bool failed = false;
    };
    // Every download callback shares this state: picture i goes to slot i, so replies arriving out
    // of order still join in page order.
    auto fetch = std::make_shared<Fetch>();
    fetch->pictures.resize(paths.size());
    fetch->pending = int(paths.size());
    // When qiniuServer is not set, the base is empty.
    const QString base = KXLinks::server().qiniuServer ? KXLinks::server().qiniuServer() : QString();
    QPointer<KXNetCloudViewController> self(this);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString path = paths.at(i);
        // Paths that already contain an http or https address are used as they are, and others are
        // joined to the base.
        const QUrl url(path.contains(QLatin1String("http://")) || path.contains(QLatin1String("https://"))
                           ? path
                           : KXUtil::makeURL(path, base));
        ImageDownloader::shared().fetchData(url, [self, fetch, i](const QImage& picture, const QByteArray&,
                                                                  std::optional<KXError> error) {
            // A failure only marks the fetch and still counts down, so the last reply always
            // finishes the save. For example, with 3 paths arriving as 2, 0, 1, pending goes
            // 3→2→1→0 and only the last reply goes on.
            if (error || picture.isNull())
                fetch->failed = true;
            else
                fetch->pictures[i] = picture;
            if (--fetch->pending > 0)
                return;
            // If the page is gone, the joined result is dropped.
            if (!self)
                return;
            self->m_saving = false;
            // If any download failed, no file is written and imageSaved gets an empty path.
            if (fetch->failed) {
                KXUtil::showAlertToastWithMessage(KXLocalizedString("Failed to save image"));
                emit self->imageSaved(QString());
                return;
            }
            PhotoAlbum::saveImage(joinPictures(fetch->pictures), [self](const QString& file,
                                                                        std::optional<KXError> albumError) {
                // The toast reports the album's result, and imageSaved then gets whatever file the
                // album returned.
                KXUtil::showAlertToastWithMessage(albumError
                                                      ? KXLocalizedString("Something went wrong.")
                                                      : KXLocalizedString("Saved to your Photo Album!"));
                if (self)
                    emit self->imageSaved(file);
            });
        });
    }
}

// ---- share ----------------------------------------------------------------------------------------

void KXNetCloudViewController::handleButtonShareClicked() {
    // The share manager and its popup list are created on the first tap and reused after that.
    if (!m_shareManager) {
        m_shareManager = new KXShareManager(this);
        m_popView = m_shareManager->generatePopupShareList();
    }
    // The delegate is set again on each tap so that managerWillShare is called on this page.
    m_shareManager->setDelegate(this);
    m_popView->popup();
}

void KXNetCloudViewController::managerWillShare(int shareType) {
    // The page shares an invitation to the app rather than the comic.
    const std::shared_ptr<JSUserProfile> profile = Settings::getUserProfile();
    // The link carries the logged-in user's id, or 0 when there is no profile.
    const QUrl address = NSURLKXServer::urlOfQiniuShareAppWithUserID(
        profile ? QVariant(profile->user_id.value_or(0)) : QVariant(0));
    // The icon URL is the public base followed by a fixed path, and is just that path when the
    // base is not set.
    const QString publicBase = KXLinks::server().qiniuPubilc ? KXLinks::server().qiniuPubilc() : QString();
    m_shareManager->shareContent(
        KXLocalizedString(
            "You can create your own comics in 5 minutes, comic, doujinshi,star,movie,all of the "
            "packages are in this APP, click to have surprise!"),
        QImage(), QUrl(publicBase + QStringLiteral("icon/87-87.png")),
        KXLocalizedString("Everyone joins in Tessel,join in now"), address.toString(), 2, shareType, view(),
        [](int, int state, const QVariantMap&, std::optional<KXError> error, bool) {
            // The share outcome is only logged, and nothing is shown to the user.
            KXReaderRoutes::logShareResult("KXNetCloudViewController", state, error);
        });
}

void KXNetCloudViewController::clickToBack() {
    // Back does nothing when the page is not inside a navigation controller.
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
