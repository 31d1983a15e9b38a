/*
 * Drives the beauty shop screen. A preview and purchase bar sits at the top, five category tabs
 * below it, and a paged package grid at the bottom. A tab press shows that category's list from
 * the per-category cache m_lists, or requests it. Either way the grid is filled and the first
 * package's detail is fetched into the bar. A grid tap previews the chosen package, reusing
 * details kept in m_packageDic. A purchase goes through KXAPI with two callbacks. One posts a
 * reload notification that re-requests the tab stored in Preferences. The other reports the
 * outcome on the bar and calls onBought, so the screen refetches the detail and marks the package
 * bought in its cached lists. Every reply holds the screen weakly and does nothing once it is
 * gone.
 */
#include "shop/KXSPDIYShop.h"

#include "api/KXAPI.h"
#include "api/NSURLKXServer.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "core/Preferences.h"
#include "document/KXCharacterSex.h"
#include "foundation/Settings.h"
#include "shop/KXSPDIYShopGrid.h"
#include "shop/KXShopNotifications.h"
#include "store/JSSPDIYPackage.h"
#include "store/JSSPDIYResInfo.h"
#include "store/JSUserProfile.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/LayoutView.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/Window.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

namespace {

// Used for the selected cell's border, the current page dot and the change-clothes button's title
// and border.
const QColor kBeautyPink(0xfc, 0x69, 0x70);
// The selected tab is stored under this Preferences key, and the purchase reload reads it back, so
// the refreshed list is the category chosen last.
const QString kBeautyCategoryKey = QStringLiteral("categoryID");
// The purchase's status words (the server's, the same in every content locale), shown through the
// text tables; another status is shown as the server wrote it.
const QString kBoughtNow = QStringLiteral("购买成功");
const QString kBoughtBefore = QStringLiteral("已购买");

// An empty status is shown as the "Bought" text. The two known status words go through the text
// table, and any other status is passed through unchanged.
QString shownStatus(const QString& status) {
    if (status.isEmpty())
        return KXLocalizedString("Bought");
    if (status == kBoughtNow)
        return KXLocalizedString(kBoughtNow);
    if (status == kBoughtBefore)
        return KXLocalizedString(kBoughtBefore);
    return status;
}

// Centred label in the system font; the colour is set through the palette's WindowText role, so it
// follows the widget's palette rather than a style sheet.
QLabel* beautyLabel(QWidget* parent, double size, const QColor& colour, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(Fonts::systemFont(size));
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

KXPlainButton* beautyButton(QWidget* parent, const QString& title, const QString& name) {
    auto* button = new KXPlainButton(title, parent);
    button->setObjectName(name);
    button->setTitleFont("HelveticaNeue-Light", 14);
    return button;
}

// One slot of the grid: thumbnail, title and price or the bought mark; a press selects it.
class BeautyCell : public QWidget {
  public:
    // A package whose has_buy is missing or 0 shows its price as "● N" (0 when no price is given).
    // Any other value shows the bought mark in grey. The thumbnail is loaded only for a non-empty
    // path, with a placeholder image until it arrives.
    BeautyCell(const std::shared_ptr<JSSPDIYPackage>& package, QWidget* parent)
        : QWidget(parent), image(new ImageView(this)),
          title(beautyLabel(this, 11, QColor(0x22, 0x22, 0x22), QStringLiteral("beautyTitle"))),
          coins(beautyLabel(this, 10, QColor(0x66, 0x66, 0x66), QStringLiteral("beautyPrice"))) {
        image->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        // The image lets mouse events through, so presses anywhere on the cell reach the cell's
        // own handlers.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        title->setText(package->title.value_or(QString()));
        if (package->has_buy.value_or(0) == 0) {
            coins->setText(QStringLiteral("● %1").arg(package->price.value_or(0)));
        } else {
            coins->setText(KXLocalizedString("已购买"));
            QPalette palette = coins->palette();
            palette.setColor(QPalette::WindowText, QColor(0x99, 0x99, 0x99));
            coins->setPalette(palette);
        }
        const QString thumb = package->title_thumb.value_or(QString());
        if (!thumb.isEmpty())
            image->setImageWithURL(NSURLKXServer::urlWithQiniuPublicImagePath(thumb),
                                   KXAppImage::named(QStringLiteral("resloading")));
    }
    std::function<void()> onPress;
    bool selected = false;
    ImageView* image;
    QLabel* title;
    QLabel* coins;

  protected:
    // The image is a square as wide as the cell, starting 10 from the top, with the title 5 below
    // it and the price 15 below that. A cell 100 wide puts the image at 10–110, the title at 115
    // and the price at 130.
    void resizeEvent(QResizeEvent*) override {
        image->setGeometry(0, 10, width(), width());
        title->setGeometry(0, width() + 15, width(), 13);
        coins->setGeometry(0, width() + 30, width(), 13);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QPen(selected ? kBeautyPink : QColor(0xdd, 0xdd, 0xdd), 1));
        // Shrinking the rect by one pixel keeps the 1-pixel border inside the widget; the divider
        // at width+10.5 lines up with the bottom of the square image.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), 0.5));
        painter.drawLine(QPointF(0, width() + 10.5), QPointF(width(), width() + 10.5));
    }
    // Accepting the press makes this widget receive the release. The release fires onPress only
    // when it lands inside the cell, so dragging out before letting go cancels the press.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (rect().contains(event->position().toPoint()) && onPress)
            onPress();
    }
};

} // namespace

// ---- preview and purchase bar ----------------------------------------------------------------------

KXSPDIYShopTopView::KXSPDIYShopTopView(QWidget* parent)
    : QWidget(parent),
      m_title(beautyLabel(this, 13, QColor(0x22, 0x22, 0x22), QStringLiteral("beautyActionTitle"))),
      m_amount(beautyLabel(this, 10, QColor(0x22, 0x22, 0x22), QStringLiteral("beautyCounter"))),
      m_image(new ImageView(this)),
      m_left(beautyButton(this, QStringLiteral("‹"), QStringLiteral("beautyLeft"))),
      m_right(beautyButton(this, QStringLiteral("›"), QStringLiteral("beautyRight"))),
      m_price(beautyLabel(this, 12, QColor(0x66, 0x66, 0x66), QStringLiteral("beautyBarPrice"))),
      m_buy(beautyButton(this, KXLocalizedString("购买"), QStringLiteral("beautyBuy"))),
      m_wallet(beautyLabel(this, 11, QColor(0x99, 0x99, 0x99), QStringLiteral("beautyWallet"))),
      m_changeClothes(
          beautyButton(this, KXLocalizedString("去换装"), QStringLiteral("beautyChangeClothes"))) {
    m_image->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_left->setTitleFont("HelveticaNeue-Light", 28);
    m_right->setTitleFont("HelveticaNeue-Light", 28);
    m_changeClothes->setTitleColor(kBeautyPink);
    m_changeClothes->setTitleFont("HelveticaNeue-Light", 12);
    m_changeClothes->setBorder(0.5, kBeautyPink);
    m_changeClothes->setCornerRadius(11);
    m_buy->setCornerRadius(5);
    connect(m_left, &KXPlainButton::clicked, this, [this] { changeNextImage(-1); });
    connect(m_right, &KXPlainButton::clicked, this, [this] { changeNextImage(+1); });
    connect(m_buy, &KXPlainButton::clicked, this, [this] { buyMaterialPackage(); });
    // Starts from an empty package. There are no actions, so the image and texts are blank and the
    // arrows are hidden; has_buy has no value, so the buy button is hidden; the price is 0, so it
    // is hidden too.
    reloadTopViewWithPackage(std::make_shared<JSSPDIYPackage>());
}

// A null package is treated like an empty one, and a new package always restarts at its first
// action.
void KXSPDIYShopTopView::reloadTopViewWithPackage(const std::shared_ptr<JSSPDIYPackage>& package) {
    m_packageId = package ? package->package_id.value_or(0) : 0;
    m_category = package ? package->category.value_or(0) : 0;
    m_actions = package && package->res_list ? *package->res_list : QList<std::shared_ptr<JSSPDIYResInfo>>();
    m_index = 0;
    setHiddenOrShow();
    showAction(0);
    const auto profile = Settings::getUserProfile();
    m_wallet->setText(QStringLiteral("● %1").arg(profile ? profile->coins.value_or(0) : 0));
    // The buy button shows only once the server has sent a has_buy value. It is enabled only when
    // the package is not bought and no purchase is waiting for its reply.
    const bool hasState = package && package->has_buy.has_value();
    const bool bought = package && package->has_buy.value_or(0) == 1;
    m_buy->setVisible(hasState);
    m_buy->setEnabled(hasState && !bought && !m_buying);
    if (bought) {
        m_buy->setText(KXLocalizedString("已购买"));
        m_buy->setTitleColor(QColor(0x99, 0x99, 0x99));
        m_buy->setDisabledTitleColor(QColor(0x99, 0x99, 0x99));
        m_buy->setBackgroundColor(Qt::transparent);
    } else {
        m_buy->setText(KXLocalizedString("购买"));
        m_buy->setTitleColor(QColor(0x22, 0x22, 0x22));
        m_buy->setDisabledTitleColor(QColor(0x99, 0x99, 0x99));
        m_buy->setBackgroundColor(QColor(0xff, 0xd6, 0x1a));
    }
    const qint64 price = package ? package->price.value_or(0) : 0;
    // The price is hidden for a bought package and for a price of 0 or less; its text is still
    // updated either way.
    m_price->setVisible(!bought && price > 0);
    m_price->setText(QStringLiteral("● %1").arg(price));
}

void KXSPDIYShopTopView::setHiddenOrShow() {
    // The arrows and the "n/m" counter appear only when the package has two or more actions.
    const bool several = m_actions.size() >= 2;
    m_left->setVisible(several);
    m_right->setVisible(several);
    m_amount->setVisible(several);
}

// index must lie inside m_actions when the list is non-empty; callers pass 0 or an index checked
// by changeNextImage.
void KXSPDIYShopTopView::showAction(int index) {
    if (m_actions.isEmpty()) {
        m_image->setImage({});
        m_title->setText(QString());
        m_amount->setText(QString());
        return;
    }
    const auto& action = m_actions.at(index);
    m_title->setText(action->title.value_or(QString()));
    // The counter is 1-based: the first of three actions reads "1/3".
    m_amount->setText(QStringLiteral("%1/%2").arg(index + 1).arg(m_actions.size()));
    const QString thumb = action->title_thumb.value_or(QString());
    if (thumb.isEmpty())
        m_image->setImage({});
    else
        m_image->setImageWithURL(NSURLKXServer::urlWithQiniuPublicImagePath(thumb),
                                 KXAppImage::named(QStringLiteral("C_loadingMterial_small")));
    // The arrows show where stepping is still possible.
    m_left->setEnabled(index > 0);
    // The arrows are enabled only while a step in that direction is possible. With three actions,
    // index 0 disables the left arrow and index 2 disables the right one.
    m_right->setEnabled(index < m_actions.size() - 1);
}

void KXSPDIYShopTopView::changeNextImage(int step) {
    KXUtil::clickEvent(QStringLiteral("UM_SPS_SWITCH_ACTION"));
    // Only the sign of step counts, so any negative value moves one back. The click is logged even
    // when the step falls outside the list and nothing changes.
    const int next = m_index + (step < 0 ? -1 : 1);
    if (next < 0 || next >= m_actions.size())
        return;
    m_index = next;
    showAction(m_index);
}

void KXSPDIYShopTopView::buyMaterialPackage() {
    // One request at a time: the button stays off until the reply.
    if (!Settings::isLogin() || m_packageId <= 0 || m_buying)
        return;
    // The flag and the disabled button are set before the request, so a second press is ignored
    // until a reply clears m_buying.
    m_buying = true;
    m_buy->setEnabled(false);
    // The id and category are copied now, so the reply reports on the package that was bought even
    // if the bar has loaded another one in the meantime.
    const qint64 packageId = m_packageId;
    const qint64 category = m_category;
    // "Not enough coins" is recognised either as error code 340 or as the server's status word on
    // a reply without an error.
    const auto tooFew = [](const QString& status, const std::optional<KXError>& error) {
        return (error && error->code == 340) || (!error && status == QStringLiteral("金币不够"));
    };
    // The purchase counts as done only with no error, no shortage, and the success message.
    const auto bought = [tooFew](const QString& message, const QString& status,
                                 const std::optional<KXError>& error) {
        return !error && !tooFew(status, error) && message == QStringLiteral("操作成功");
    };
    // The shop's lists reload once the server took the purchase (the coins are set by KXAPI), also
    // when the shop has gone.
    auto model = [bought](QString message, QString status, std::optional<KXError> error) {
        if (bought(message, status, error))
            NotificationCenter::defaultCenter().post(KXShopNotification::BuyPackageAfterReloadData);
    };
    auto screen = [this, tooFew, packageId, category](QString message, QString status,
                                                      std::optional<KXError> error) {
        m_buying = false;
        if (tooFew(status, error)) {
            KXUtil::clickEvent(QStringLiteral("UM_SPS_BUY_FAIL_NOT_ENOUGH"));
            KXProgressHUD::showErrorWithMessage(KXLocalizedString("你的金币不够哦"));
            // The button is turned back on only if the bar still shows the package whose purchase
            // failed.
            m_buy->setEnabled(m_packageId == packageId);
            return;
        }
        if (error) {
            KXProgressHUD::showErrorWithMessage(error->localizedDescription);
            m_buy->setEnabled(m_packageId == packageId);
            return;
        }
        // Any other message without an error re-enables the button without a notice.
        if (message != QStringLiteral("操作成功")) {
            m_buy->setEnabled(true);
            return;
        }
        KXUtil::clickEvent(QStringLiteral("UM_SPS_BUY_SUCCESS"));
        KXProgressHUD::showSuccessWithmessage(shownStatus(status));
        // onBought is how the owning screen learns of the purchase; it refetches the package
        // detail and marks it bought in its cached lists.
        if (onBought)
            onBought(category, packageId);
    };
    // KXAPI receives the model callback together with the screen-facing one, with the bar passed
    // as the context object.
    KXAPI::getBeautyShopBuyPackageWithPackage_id(int(packageId), {model, screen}, this);
}

// The positions are measured from the bottom up. The buy button sits 14 above the bottom edge and
// is 28 tall. The image is a square from y 70 whose side fills the space down to 20 above the buy
// button, but is never less than 40. For a height of 400, buyTop is 358 and the side is 268.
void KXSPDIYShopTopView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_title->setGeometry(0, 15, w, 15);
    m_amount->setGeometry(0, 38, w, 12);
    const int buyTop = h - 14 - 28;
    const int side = std::max(40, buyTop - 20 - 70);
    m_image->setGeometry((w - side) / 2, 70, side, side);
    // The 38-high arrow buttons are centred on the image's vertical middle, 31 in from each side.
    m_left->setGeometry(31, 70 + side / 2 - 19, 76, 38);
    m_right->setGeometry(w - 31 - 76, 70 + side / 2 - 19, 76, 38);
    m_price->setGeometry(0, buyTop - 17, w, 14);
    m_buy->setGeometry((w - 80) / 2, buyTop, 80, 28);
    m_wallet->setGeometry(w - 85, 50, 75, 23);
    m_changeClothes->setGeometry(w - 80, 10, 70, 24);
}

// ---- package grid ----------------------------------------------------------------------------------

KXSPDIYShopCollectionView::KXSPDIYShopCollectionView(QWidget* parent)
    : QWidget(parent), m_scroll(new ScrollView(this)) {
    m_scroll->setObjectName(QStringLiteral("beautyGrid"));
    // Paging makes the grid scroll a whole page at a time. The delegate is told when scrolling
    // settles, so the page dots can redraw.
    m_scroll->setPagingEnabled(true);
    m_scroll->setDelegate(this);
}

// With keepPlace, the selection and scroll offset survive a reload, unless the selection now lies
// past the end. For example, a selected index of 7 in a new list of 5 resets to 0. Without
// keepPlace, both return to the start.
void KXSPDIYShopCollectionView::showPackages(const QList<std::shared_ptr<JSSPDIYPackage>>& packages,
                                             bool keepPlace) {
    m_data = packages;
    if (!keepPlace || m_selected >= m_data.size())
        m_selected = 0;
    // The offset is read before rebuild changes the content size, then restored once the new cells
    // exist.
    const QPointF offset = m_scroll->contentOffset();
    rebuild();
    m_scroll->setContentOffset(keepPlace ? offset : QPointF());
    update();
}

// Each rebuild replaces every cell. The old ones are removed with deleteLater, which is safe while
// a cell's own press handler is still running.
void KXSPDIYShopCollectionView::rebuild() {
    for (QWidget* cell : m_cells)
        cell->deleteLater();
    m_cells.clear();
    const QSize screen = Screen::size();
    // Before the first layout the width is 0, so the screen width stands in for the page width.
    const double w = width() > 0 ? width() : screen.width();
    m_scroll->setContentSize(QSizeF(KXSPDIYShopGrid::pageCount(int(m_data.size()), screen.height()) * w,
                                    KXSPDIYShopGrid::gridHeight(w, screen.height()) - 20));
    const int per = KXSPDIYShopGrid::itemsPerPage(screen.height());
    for (int i = 0; i < m_data.size(); ++i) {
        auto* cell = new BeautyCell(m_data.at(i), m_scroll->contentView());
        cell->setObjectName(QStringLiteral("beautyCell%1").arg(i));
        // The list index maps to a page and slot. With 8 items per page, index 10 is page 1, slot
        // 2.
        cell->setGeometry(KXSPDIYShopGrid::slotFrame(i / per, i % per, w).toRect());
        // i and per are captured by value, so each cell reports its own page and slot however the
        // list changes before the press.
        cell->onPress = [this, i, per] { tapSlot(i / per, i % per); };
        cell->show();
        m_cells.append(cell);
    }
    markSelection();
}

void KXSPDIYShopCollectionView::markSelection() {
    for (int i = 0; i < m_cells.size(); ++i) {
        auto* cell = static_cast<BeautyCell*>(m_cells.at(i));
        cell->selected = i == m_selected;
        cell->update();
    }
}

// The page is the horizontal offset divided by the page width and truncated. An offset of 750 at
// width 375 is page 2.
int KXSPDIYShopCollectionView::currentPage() const {
    const double w = width() > 0 ? width() : Screen::size().width();
    return w > 0 ? int(m_scroll->contentOffset().x() / w) : 0;
}

int KXSPDIYShopCollectionView::pageCount() const {
    return KXSPDIYShopGrid::pageCount(int(m_data.size()), Screen::size().height());
}

void KXSPDIYShopCollectionView::tapSlot(int page, int slot) {
    KXUtil::clickEvent(QStringLiteral("UM_SPS_CLICK_RES"));
    // The page and slot map back to a list index. A negative result, meaning no package sits in
    // that slot, leaves the selection unchanged.
    const int index = KXSPDIYShopGrid::packageIndex(page, slot, int(m_data.size()), Screen::size().height());
    if (index < 0)
        return;
    m_selected = index;
    markSelection();
    if (onSelect)
        onSelect(m_data.at(index));
}

void KXSPDIYShopCollectionView::scrollViewDidEndDecelerating(ScrollView*) {
    update();
}

// The bottom 20 pixels stay outside the scroll view for the page dots. Every resize rebuilds the
// cells, because their frames depend on the width.
void KXSPDIYShopCollectionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_scroll->setGeometry(0, 0, width(), std::max(0, height() - 20));
    rebuild();
}

void KXSPDIYShopCollectionView::paintEvent(QPaintEvent*) {
    // The page dots under the grid.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int pages = pageCount();
    const double y = height() - 10;
    // The dots are 12 apart and centred. At width 375 with three pages they sit at 175.5, 187.5
    // and 199.5, and the current page's dot is filled white with a pink outline.
    const double start = width() / 2.0 - (pages - 1) * 6;
    for (int i = 0; i < pages; ++i) {
        painter.setPen(QPen(i == currentPage() ? kBeautyPink : QColor(0xae, 0xae, 0xae), 0.5));
        painter.setBrush(i == currentPage() ? QColor(Qt::white) : QColor(0xae, 0xae, 0xae));
        painter.drawEllipse(QPointF(start + i * 12, y), 3, 3);
    }
}

// ---- the screen ------------------------------------------------------------------------------------

KXSPDIYShopViewController::KXSPDIYShopViewController(QObject* parent) : BaseViewController(parent) {
    setTitle(KXLocalizedString("Beauty shop"));
}

KXSPDIYShopViewController::~KXSPDIYShopViewController() {
    // The observer's block captures this, so it must be removed before the screen is freed.
    NotificationCenter::defaultCenter().removeObserver(this);
}

int KXSPDIYShopViewController::serverSex(qint64 shopSex) {
    return KXCharacterSex::beautyShopServerSex(shopSex);
}

// There are five tabs, and each tab's tag is its index. selectTab uses that tag as the category
// number, and 0 is the recommended list.
void KXSPDIYShopViewController::loadView() {
    auto* root = new LayoutView;
    m_top = new KXSPDIYShopTopView(root);
    m_grid = new KXSPDIYShopCollectionView(root);
    m_back = beautyButton(root, QStringLiteral("‹"), QStringLiteral("beautyBack"));
    m_back->setTitleFont("HelveticaNeue-Light", 28);
    const QStringList names{KXLocalizedString("推荐"), KXLocalizedString("发型"), KXLocalizedString("脸型"),
                            KXLocalizedString("表情"), KXLocalizedString("服装")};
    for (int i = 0; i < names.size(); ++i) {
        KXPlainButton* tab = beautyButton(root, names.at(i), QStringLiteral("beautyTab%1").arg(i));
        tab->setTag(i);
        tab->setBorder(0.5, QColor(0xee, 0xee, 0xee));
        m_tabs.append(tab);
    }
    root->setLayoutHandler([this] { layoutParts(); });
    setView(root);
}

// The grid takes its height from the screen and sits at the bottom, the 44-high tab strip sits
// above it, and the top bar fills whatever height is left.
void KXSPDIYShopViewController::layoutParts() {
    QWidget* root = view();
    const QSize screen = Screen::size();
    const int w = root->width();
    const int gridHeight = int(KXSPDIYShopGrid::gridHeight(w, screen.height()));
    const int gridTop = root->height() - gridHeight;
    const int stripTop = gridTop - 44;
    m_grid->setGeometry(0, gridTop, w, gridHeight);
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs.at(i)->setGeometry(i * w / 5, stripTop, w / 5 + 1, 44);
    m_top->setGeometry(0, 0, w, std::max(0, stripTop));
    m_back->setGeometry(0, 0, 48, 48);
    // The back button is raised because the top bar, created earlier, covers the same corner.
    m_back->raise();
}

void KXSPDIYShopViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view()->setPalette(palette);
    view()->setAutoFillBackground(true);
    NotificationCenter::defaultCenter().addObserver(
        this, KXShopNotification::BuyPackageAfterReloadData, [this](const Notification&) {
            // After a purchase, the list of the tab stored in Preferences is re-requested quietly,
            // without the HUD and keeping the grid's place. If that tab is not the one showing,
            // the reply fills its cache only.
            requestList(int(Preferences::standard().integerValue(kBeautyCategoryKey)), true);
        });
    for (KXPlainButton* tab : m_tabs)
        connect(tab, &KXPlainButton::clicked, this, [this, tab] { selectTab(tab->tag()); });
    connect(m_back, &KXPlainButton::clicked, this, [this] { clickToBack(); });
    m_grid->onSelect = [this](const std::shared_ptr<JSSPDIYPackage>& package) { preview(package, true); };
    // After a purchase, the detail is fetched again so the bar gets the new has_buy, and stored
    // for later grid taps. The cached lists are also marked bought straight away, without waiting
    // for that fetch.
    m_top->onBought = [this](qint64 category, qint64 packageId) {
        QPointer<KXSPDIYShopViewController> self(this);
        KXAPI::getBeautyShopActionPackageWithPackage_id(
            int(packageId),
            [self, packageId](std::shared_ptr<JSSPDIYPackage> package, std::optional<KXError>) {
                if (!self || !package)
                    return;
                self->m_packageDic.insert(packageId, package);
                self->m_top->reloadTopViewWithPackage(package);
            },
            this);
        markBought(category, packageId);
    };
    // m_needChangeClothes is consumed once here. Without it, the change-clothes button is hidden
    // for this screen's life.
    if (m_needChangeClothes) {
        m_needChangeClothes = false;
        connect(m_top->changeClothesButton(), &KXPlainButton::clicked, this, [this] {
            KXUtil::clickEvent(QStringLiteral("UM_SPS_TO_SPDIY"));
            ViewController* characters = KXUtil::getViewControllerFromStoryboard(
                KXScreenIds::kMainStoryboard, KXScreenIds::kSPDIYCharactersViewController);
            if (characters && navigationController())
                navigationController()->pushViewController(characters, true);
        });
    } else {
        m_top->changeClothesButton()->hide();
    }
    // The screen opens on the recommended tab, highlighted, and requests its list with the HUD
    // showing.
    m_category = 0;
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs.at(i)->setBackgroundColor(i == 0 ? QColor(0xee, 0xee, 0xee) : QColor(Qt::white));
    requestList(0, false);
}

void KXSPDIYShopViewController::viewWillAppear(bool) {
    if (navigationController())
        navigationController()->setNavigationBarHidden(true, true);
}

void KXSPDIYShopViewController::viewDidAppear(bool) {
    // A full-screen page: its top bar starts at the top edge, where the status bar would sit.
    if (Window* window = Window::keyWindow())
        window->setStatusBarHidden(true);
}

void KXSPDIYShopViewController::viewWillDisappear(bool) {
    // The status bar first: the navigation bar takes its height when it shows again, and a bar laid
    // out without it would leave the screen below under a strip of it.
    if (Window* window = Window::keyWindow())
        window->setStatusBarHidden(false);
    NavigationController* navigation = navigationController();
    // The navigation bar is shown again only when this screen is not the root of its navigation
    // stack.
    if (navigation && navigation->viewControllers().value(0) != this)
        navigation->setNavigationBarHidden(false, true);
}

void KXSPDIYShopViewController::selectTab(int category) {
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs.at(i)->setBackgroundColor(i == category ? QColor(0xee, 0xee, 0xee) : QColor(Qt::white));
    m_category = category;
    Preferences::standard().setValue(kBeautyCategoryKey, category);
    // A cached list is shown without a request, starting at the first page with no selection kept.
    // Its first package is previewed without the detail cache.
    const QList<std::shared_ptr<JSSPDIYPackage>> cached = m_lists.value(clampCategory(category));
    if (!cached.isEmpty()) {
        m_grid->showPackages(cached, false);
        preview(cached.first(), false);
        return;
    }
    // The recommended tab is logged at the click; the other tabs are logged when their list
    // arrives.
    if (category == 0)
        KXUtil::clickEvent(QStringLiteral("UM_SPS_TAB_RECOMMAND"));
    requestList(category, false);
}

void KXSPDIYShopViewController::requestList(int category, bool afterPurchase) {
    if (!afterPurchase)
        KXProgressHUD::show();
    QPointer<KXSPDIYShopViewController> self(this);
    auto done = [self, category, afterPurchase](QList<std::shared_ptr<JSSPDIYPackage>> list,
                                                std::optional<KXError> error) {
        // The HUD is hidden before the weak-pointer check, so it never stays up after the screen
        // is gone.
        if (!afterPurchase)
            KXProgressHUD::hide();
        if (!self)
            return;
        if (error) {
            // A failed first load of the recommended tab shows an alert; any other failure shows
            // an error notice.
            if (category == 0 && !afterPurchase)
                KXProgressHUD::showAlertMessage(error->localizedDescription);
            else
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
            return;
        }
        // The event names are indexed by clamped category. Slot 0 is empty because the recommended
        // tab is logged at the click.
        static const QStringList events{
            QString(), QStringLiteral("UM_SPS_TAB_HAIR"), QStringLiteral("UM_SPS_TAB_FACE"),
            QStringLiteral("UM_SPS_TAB_FACIALSET"), QStringLiteral("UM_SPS_TAB_CLOTH")};
        self->m_lists.insert(clampCategory(category), list);
        if (!afterPurchase && category != 0)
            KXUtil::clickEvent(events.value(clampCategory(category)));
        // A reply for a tab the user has left fills its cache only.
        if (clampCategory(self->m_category) != clampCategory(category))
            return;
        // A purchase reload keeps the grid's place and returns early, so the bar stays on the
        // package just bought.
        self->m_grid->showPackages(list, afterPurchase);
        if (afterPurchase)
            return; // the bar keeps the bought package
        // An empty list blanks the bar, the same way the bar starts.
        if (list.isEmpty())
            self->m_top->reloadTopViewWithPackage(std::make_shared<JSSPDIYPackage>());
        else
            self->preview(list.first(), false);
    };
    const int sex = serverSex(m_sex);
    if (category == 0)
        KXAPI::getBeautyShopRecommendMessageWithPage(0, sex, 0, done, this);
    else
        KXAPI::getBeautyShopMessageWithCategoryID(category, sex, 0, 0, done, this);
}

// A grid tap (useCache) reuses a stored detail that has at least one action; otherwise the detail
// is fetched behind the HUD and stored. The first package of a list is always fetched, without the
// HUD and without storing it. A failed fetch, with a null detail, leaves the bar as it was.
void KXSPDIYShopViewController::preview(const std::shared_ptr<JSSPDIYPackage>& package, bool useCache) {
    if (!package)
        return;
    const qint64 id = package->package_id.value_or(0);
    if (useCache) {
        const auto cached = m_packageDic.value(id);
        if (cached && cached->res_list && !cached->res_list->isEmpty()) {
            m_top->reloadTopViewWithPackage(cached);
            return;
        }
        KXProgressHUD::show();
    }
    QPointer<KXSPDIYShopViewController> self(this);
    KXAPI::getBeautyShopActionPackageWithPackage_id(
        int(id),
        [self, id, useCache](std::shared_ptr<JSSPDIYPackage> detail, std::optional<KXError>) {
            if (useCache)
                KXProgressHUD::hide();
            if (!self || !detail)
                return;
            if (useCache)
                self->m_packageDic.insert(id, detail);
            self->m_top->reloadTopViewWithPackage(detail);
        },
        this);
}

// The bought package is marked in its category's cached list, and then, if found there, in the
// recommended list too. m_lists.value returns a copy of the list, but its elements share the
// package objects, so setting has_buy changes what later grid rebuilds show. Buying package 42 in
// category 2 sets has_buy on every entry with id 42 in lists 2 and 0.
void KXSPDIYShopViewController::markBought(qint64 category, qint64 packageId) {
    bool found = false;
    for (const auto& package : m_lists.value(clampCategory(int(category))))
        if (package->package_id.value_or(0) == packageId) {
            package->has_buy = 1;
            found = true;
        }
    if (found)
        for (const auto& package : m_lists.value(0))
            if (package->package_id.value_or(0) == packageId)
                package->has_buy = 1;
}

void KXSPDIYShopViewController::clickToBack() {
    KXUtil::clickEvent(QStringLiteral("UM_SPS_BACK"));
    // Closes the screen through KXUtil::dismissOrPop.
    KXUtil::dismissOrPop(this);
}
