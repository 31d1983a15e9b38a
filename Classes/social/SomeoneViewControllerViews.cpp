// Another user's page: its widgets. The header built and laid out (frames from KXUserPageLayout),
// the avatar enlarged over the page and back, and the rows of the "Gene" table (ability chart, tags,
// star sign, blood type, sex, area).
#include "social/SomeoneViewController.h"

#include "core/Localization.h"
#include "foundation/Settings.h"
#include "social/KXUserPageCells.h"
#include "social/KXUserPageLayout.h"
#include "social/UserWorksTableViewController.h"
#include "store/JSUserInfo.h"
#include "store/JSUserProfile.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/TableViewCell.h"
#include "ui/ViewAnimation.h"
#include "uikit/ConfigureSettingCell.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXStyle.h"
#include "uikit/KXUtilUI.h"
#include "uikit/KXView.h"

#include <QJsonArray>
#include <QLabel>

namespace {

// Reuse identifier for the title/detail rows (rows 2 to 5). The same string registers the factory
// below and is passed to each cell it builds, so dequeueing by it finds that factory.
const QString kRightDetailCell = QStringLiteral("RightDetailCell");
// The avatar grows over the page and shrinks back in 0.3 s.
constexpr int kEnlargeDurationMs = 300;

} // namespace

// Creates every header widget as a child of m_container, which sits on view(). The pager is a
// sibling of the container under the same root, and the "Gene" table sits inside the pager's
// content view. No widget gets a frame here; the final layoutHeader call places them all, so it
// must stay after the last widget is created.
void SomeoneViewController::buildHeader() {
    QWidget* root = view();
    m_container = new QWidget(root);
    m_container->setObjectName(QStringLiteral("containerView"));
    m_container->setAutoFillBackground(true);
    // The container only paints its palette's Window colour because autoFillBackground is on.
    QPalette header = m_container->palette();
    header.setColor(QPalette::Window, KXStyle::confirmColor());
    m_container->setPalette(header);

    m_back = new KXPlainButton(KXLocalizedString("Back"), m_container);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setTitleColor(Qt::white);
    connect(m_back, &QAbstractButton::clicked, this, [this] { onBack(); });

    m_avatar = new ImageView(m_container);
    m_avatar->setObjectName(QStringLiteral("avatar"));
    m_avatar->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_decorate = new ImageView(m_container);
    m_decorate->setObjectName(QStringLiteral("avatarDecorate"));
    m_decorate->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    // Mouse events go through the decoration to whatever lies under it, so it never takes a tap.
    m_decorate->setAttribute(Qt::WA_TransparentForMouseEvents);
    KXUserPageViews::onTap(m_avatar, [this] { enlargedHead(); });

    m_authorName = new QLabel(m_container);
    m_authorName->setObjectName(QStringLiteral("authorName"));
    m_authorName->setFont(Fonts::font(QString::fromLatin1(KXStyle::kMediumFont), 16));
    m_authorName->setAlignment(Qt::AlignCenter);
    // One white-text palette is shared by the name and the intro labels.
    QPalette white = m_authorName->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_authorName->setPalette(white);
    m_sex = new ImageView(m_container);
    m_sex->setObjectName(QStringLiteral("sexImageVIew"));
    m_intro = new QLabel(m_container);
    m_intro->setObjectName(QStringLiteral("introlLabel"));
    m_intro->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 13));
    m_intro->setAlignment(Qt::AlignCenter);
    m_intro->setPalette(white);

    // Builds the level and followers pills: outlined in white, corner radius 8, and created
    // disabled. The disabled title colour is also white, so a disabled pill looks the same as an
    // enabled one.
    auto pill = [this](const QString& name) {
        auto* button = new KXPlainButton(QString(), m_container);
        button->setObjectName(name);
        button->setTitleFont(KXStyle::kLightFont, 12);
        button->setTitleColor(Qt::white);
        button->setDisabledTitleColor(Qt::white);
        button->setBorder(1, Qt::white);
        button->setCornerRadius(8);
        button->setEnabled(false);
        return button;
    };
    m_level = pill(QStringLiteral("levelButton"));
    m_followers = pill(QStringLiteral("followNumButton"));
    // A disabled QAbstractButton emits no clicked signal, so this only runs once the followers
    // pill has been enabled.
    connect(m_followers, &QAbstractButton::clicked, this, [this] { getFollowersList(); });

    m_follow = new KXPlainButton(KXLocalizedString("Follow"), m_container);
    m_follow->setObjectName(QStringLiteral("followBtn"));
    m_follow->setTitleFont(KXStyle::kLightFont, 14);
    m_follow->setTitleColor(Qt::white);
    m_follow->setBackgroundColor(KXStyle::confirmColor());
    m_follow->setContentInsets(QMargins(10, 5, 10, 5));
    m_follow->setCornerRadius(5);
    m_follow->setBorder(1, Qt::white);
    // The follow button starts hidden and takes no space until something shows it.
    m_follow->hide();
    connect(m_follow, &QAbstractButton::clicked, this, [this] { onFollow(); });

    m_segments =
        new KXUserPageSegments({KXLocalizedString("User Works"), KXLocalizedString("Gene")}, m_container);
    m_segments->setObjectName(QStringLiteral("segmentedControl"));
    // Index 0 is "User Works" and 1 is "Gene", the order of the titles above.
    m_segments->setIndexChangeBlock([this](int index) { selectPage(index); });

    m_pager = new ScrollView(root);
    m_pager->setObjectName(QStringLiteral("scrollView"));
    // The info table registers three cell kinds by reuse identifier. cellForRowAtIndexPath
    // dequeues them by row: the ability cell for row 0, the tag cell for row 1, and the
    // right-detail cell for the rest.
    m_infoTable = new TableView(TableView::Style::Plain, m_pager->contentView());
    m_infoTable->setObjectName(QStringLiteral("infoTableView"));
    m_infoTable->registerCell(KXUserAbilityCell::kReuseIdentifier, [] { return new KXUserAbilityCell(); });
    m_infoTable->registerCell(KXShowLabelCell::kReuseIdentifier, [] { return new KXShowLabelCell(); });
    m_infoTable->registerCell(
        kRightDetailCell, [] { return new TableViewCell(TableViewCell::Style::Value1, kRightDetailCell); });
    layoutHeader();
}

// Every frame comes from the page size alone, so this can run again after a resize. m_works is
// checked because the works page may not exist yet. When it does, its view takes the works frame
// inside the pager.
void SomeoneViewController::layoutHeader() {
    const KXUserPageLayout::HeaderFrames frames = KXUserPageLayout::headerFrames(view()->size());
    m_container->setGeometry(frames.container);
    m_back->setGeometry(frames.back);
    m_avatar->setGeometry(frames.avatar);
    // The circle mask is applied after the avatar's new frame is set.
    KXView::circleMask(m_avatar);
    m_decorate->setGeometry(frames.decorate);
    m_authorName->setGeometry(frames.name);
    m_sex->setGeometry(frames.sex);
    m_level->setGeometry(frames.level);
    m_followers->setGeometry(frames.followers);
    m_intro->setGeometry(frames.intro);
    m_follow->setGeometry(frames.follow);
    m_segments->setGeometry(frames.segments);
    m_pager->setGeometry(frames.pager);
    m_pager->setContentSize(QSizeF(frames.pagerContent));
    m_infoTable->setGeometry(frames.infoPage);
    if (m_works)
        m_works->view()->setGeometry(frames.worksPage);
}

// Does nothing but show a toast when there is no user info or the avatar string is empty or
// absent. A second call while the enlarged view exists returns early. The avatar stops taking
// mouse events until restore finishes, so it cannot start another enlargement. Backdrop and image
// both start as zero-size rects at the avatar's centre in page coordinates. They grow together
// over kEnlargeDurationMs: the backdrop to the whole page, the image to enlargedAvatarFrame.
void SomeoneViewController::enlargedHead() {
    if (!m_userInfo || m_userInfo->avatar.value_or(QString()).isEmpty()) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString("No picture can be enlarged"));
        return;
    }
    if (m_enlargeBackdrop)
        return;
    QWidget* page = view();
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // The avatar's centre is mapped from its own coordinates to the page's, because the backdrop
    // and image are children of the page, not of the header container.
    const QPoint centre = m_avatar->mapTo(page, m_avatar->rect().center());
    auto* backdrop = new QWidget(page);
    backdrop->setObjectName(QStringLiteral("enlargedBackdrop"));
    backdrop->setAutoFillBackground(true);
    QPalette black = backdrop->palette();
    // An alpha of 178 out of 255 makes the backdrop about 70% opaque black.
    black.setColor(QPalette::Window, QColor(0, 0, 0, 178));
    backdrop->setPalette(black);
    backdrop->setGeometry(QRect(centre, QSize(0, 0)));
    auto* image = new ImageView(page);
    image->setObjectName(QStringLiteral("enlargedAvatar"));
    image->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->setGeometry(QRect(centre, QSize(0, 0)));
    // The avatar string is dereferenced only after the check above found it present and non-empty.
    KXUtil::setAvatarImageView(image, *m_userInfo->avatar, QString());
    backdrop->show();
    image->show();
    m_enlargeBackdrop = backdrop;
    m_enlargeImage = image;
    ViewAnimation::animate(kEnlargeDurationMs, {ViewAnimation::frameTo(backdrop, page->rect())}, {}, 0,
                           ViewAnimation::Curve::Linear);
    ViewAnimation::animate(
        kEnlargeDurationMs,
        {ViewAnimation::frameTo(image, KXUserPageLayout::enlargedAvatarFrame(page->size()))},
        [self = QPointer<SomeoneViewController>(this), backdrop = QPointer<QWidget>(backdrop)](bool) {
            if (self && backdrop)
                KXUserPageViews::onTap(backdrop, [self] {
                    if (self)
                        self->restore();
                });
        },
        0, ViewAnimation::Curve::Linear);
}

// Does nothing when no enlarged view exists. Both members are cleared at once, so a repeated tap
// finds nothing to restore. Meanwhile the avatar stays mouse-transparent until the shrink ends, so
// enlargedHead cannot be re-entered early. The target centre is recomputed from the avatar's
// current position.
void SomeoneViewController::restore() {
    if (!m_enlargeBackdrop)
        return;
    const QRect centre(m_avatar->mapTo(view(), m_avatar->rect().center()), QSize(0, 0));
    QPointer<QWidget> backdrop = m_enlargeBackdrop;
    QPointer<ImageView> image = m_enlargeImage;
    m_enlargeBackdrop = nullptr;
    m_enlargeImage = nullptr;
    QPointer<ImageView> avatar = m_avatar;
    // The backdrop's completion deletes both overlay widgets and gives the avatar its mouse events
    // back. That is why only this animation has a completion.
    ViewAnimation::animate(
        kEnlargeDurationMs, {ViewAnimation::frameTo(backdrop, centre)},
        [backdrop, image, avatar](bool) {
            if (backdrop)
                backdrop->deleteLater();
            if (image)
                image->deleteLater();
            if (avatar)
                avatar->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        },
        0, ViewAnimation::Curve::Linear);
    // When the image is already gone, only the backdrop shrinks.
    if (image)
        ViewAnimation::animate(kEnlargeDurationMs, {ViewAnimation::frameTo(image, centre)}, {}, 0,
                               ViewAnimation::Curve::Linear);
}

// Computes the tag row's height from the screen width before the row is built, so
// heightForRowAtIndexPath has a value on first layout. Building row 1 later replaces it with the
// cell's own measurement.
void SomeoneViewController::rebuildTags() {
    collectTags();
    // The row's height is known before it is first shown.
    m_showLabelHeight =
        KXShowLabelLayout::layout(m_someoneTags, Screen::size().width(), &KXShowLabelCell::measuredWidth)
            .height;
}

// The list is cleared first, so it is empty when there is no user info. When m_type is 1 and
// userProfile() returns a profile, both tag lists come from that profile; otherwise they come from
// m_userInfo. User tags come first, keeping only non-empty strings, since toArray gives an empty
// array for a non-array value. Non-empty system tag names follow. Duplicates are kept.
void SomeoneViewController::collectTags() {
    m_someoneTags.clear();
    if (!m_userInfo)
        return;
    const std::shared_ptr<JSUserProfile> profile = userProfile();
    const bool own = m_type == 1 && profile;
    const QJsonValue userTags =
        own ? profile->user_tags.value_or(QJsonValue()) : m_userInfo->user_tags.value_or(QJsonValue());
    for (const QJsonValue& tag : userTags.toArray())
        if (tag.isString() && !tag.toString().isEmpty())
            m_someoneTags << tag.toString();
    const auto systemTags = own ? profile->sys_tags : m_userInfo->sys_tags;
    if (systemTags)
        for (const auto& tag : *systemTags)
            if (tag && !tag->t_name.value_or(QString()).isEmpty())
                m_someoneTags << *tag->t_name;
}

// Six rows only once user info exists, otherwise the table is empty.
int SomeoneViewController::numberOfRowsInSection(TableView*, int) {
    return m_userInfo ? 6 : 0;
}

TableViewCell* SomeoneViewController::cellForRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) {
    if (indexPath.row == 0) {
        auto* ability = static_cast<KXUserAbilityCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXUserAbilityCell::kReuseIdentifier));
        // Without user properties, the ability cell gets an empty list.
        ability->setProperties(m_userInfo && m_userInfo->user_property
                                   ? *m_userInfo->user_property
                                   : QList<std::shared_ptr<JSUserProperty>>());
        return ability;
    }
    if (indexPath.row == 1) {
        auto* tags = static_cast<KXShowLabelCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXShowLabelCell::kReuseIdentifier));
        // The cell lays the tags out and gives the row's height.
        collectTags();
        m_showLabelHeight = tags->createLabelsWith(m_someoneTags);
        tags->titleLabel()->setText(KXLocalizedString("Tags"));
        return tags;
    }
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kRightDetailCell);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // Titles and details are indexed by the row itself, so rows 2 to 5 read entries 2 to 5.
    // QList::value gives an empty value for a missing index.
    ConfigureSettingCell::configureTitle(cell, m_titles.value(indexPath.row));
    ConfigureSettingCell::configureDetail(cell, m_dataArray.value(indexPath.row));
    return cell;
}

// Row heights are chosen by row from the ability cell's fixed height and the last measured tag
// height.
double SomeoneViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    return KXUserPageLayout::infoRowHeight(indexPath.row, KXUserAbilityCell::cellHeight(), m_showLabelHeight);
}

double SomeoneViewController::heightForHeaderInSection(TableView*, int) {
    return 1;
}
