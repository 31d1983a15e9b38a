/*
 * Runs the screen that lists the user's beauty characters. viewWillAppear asks the server for the
 * list each time, and each successful reply replaces m_characters, selects the first character,
 * makes the count text the title and recomputes m_counts from it. The header shows the selected
 * character's picture and name between the delete and edit buttons. The grid below rebuilds one
 * button per character on every layout or reload, and tapping a button selects that character.
 * Edit, create and delete first require sign-in and check m_counts. Edit and create push the
 * builder, while delete asks first, then calls the server and reloads the list on success.
 */
#include "workshop/KXSPDIYCharactersViewController.h"

#include "account/KXLoginViewController.h"
#include "api/KXAPI.h"
#include "api/NSURLKXServer.h"
#include "core/Localization.h"
#include "foundation/KXNumber.h"
#include "foundation/Settings.h"
#include "store/JSCharacter.h"
#include "ui/AlertController.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/LayoutView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXEmptyView.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXReloadAlertView.h"
#include "uikit/KXStyle.h"
#include "uikit/KXUtilUI.h"
#include "workshop/KXSPDIYViewController.h"
#include "workshop/WorkshopStyle.h"

#include <QLabel>

namespace {

// The height of the two create buttons along the bottom.
constexpr int kBeautyFooterHeight = 44;
// The header takes half the view height but never less than this.
constexpr int kBeautyHeaderMinimum = 230;
constexpr int kBeautyColumns = 4;

} // namespace

KXSPDIYCharactersViewController::Counts
KXSPDIYCharactersViewController::countsFrom(const QString& text, qsizetype listed, Counts previous) {
    // Worked examples. "3/10" with 3 listed gives total 10, current 3. "0/5" with 2 listed gives
    // total 5, current 2, because 0 is not above 0. "12/10" with 4 listed gives current 4, because
    // 12 is not below 10. A text with no "/" returns previous unchanged. Pieces after the second
    // are ignored.
    const QStringList pieces = text.split(QLatin1Char('/'));
    if (pieces.size() < 2)
        return previous;
    Counts counts;
    counts.total = KXNumber::integerValue(QVariant(pieces.at(1)));
    // A total of 0 or less falls back to kDefaultTotal, which is 10.
    if (counts.total <= 0)
        counts.total = kDefaultTotal;
    const qint64 first = KXNumber::integerValue(QVariant(pieces.at(0)));
    // The first number counts only when it is strictly between 0 and the total; otherwise the
    // number of listed characters stands in.
    counts.current = first > 0 && first < counts.total ? first : qint64(listed);
    return counts;
}

KXSPDIYCharactersViewController::KXSPDIYCharactersViewController(QObject* parent)
    : BaseViewController(parent) {}

KXSPDIYCharactersViewController::~KXSPDIYCharactersViewController() = default;

void KXSPDIYCharactersViewController::loadView() {
    auto* root = new LayoutView;
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, Qt::white);
    root->setPalette(palette);
    m_header = new QWidget(root);
    m_thumb = new ImageView(m_header);
    m_thumb->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_name = new QLabel(m_header);
    m_name->setObjectName(QStringLiteral("spdiyListName"));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 13));
    m_delete = new KXPlainButton(QStringLiteral("✕"), m_header);
    m_delete->setObjectName(QStringLiteral("spdiyDelete"));
    m_edit = new KXPlainButton(QStringLiteral("✎"), m_header);
    m_edit->setObjectName(QStringLiteral("spdiyEdit"));
    for (KXPlainButton* b : {m_delete, m_edit}) {
        b->setBorder(1, WorkshopStyle::separator());
        b->setTitleColor(WorkshopStyle::listGrey());
        b->setCornerRadius(15);
    }
    m_grid = new ScrollView(root);
    m_grid->setAlwaysBounceVertical(true);
    m_empty = new KXEmptyView(root);
    m_empty->setImageName(QStringLiteral("DIY_Empty"));
    m_empty->setTitle(KXLocalizedString("You have not character,go create"));
    m_empty->setTitleColor(WorkshopStyle::emptyText());
    m_empty->setBackgroundColor(WorkshopStyle::separator());
    // Stays hidden until reloadGrid finds an empty list.
    m_empty->hide();
    m_man = new KXPlainButton(QStringLiteral("♂ %1").arg(KXLocalizedString("Create Manrole")), root);
    m_man->setObjectName(QStringLiteral("spdiyCreateMan"));
    m_man->setBackgroundColor(WorkshopStyle::beautyManBlue());
    m_lady = new KXPlainButton(QStringLiteral("♀ %1").arg(KXLocalizedString("Create Womanrole")), root);
    m_lady->setObjectName(QStringLiteral("spdiyCreateLady"));
    m_lady->setBackgroundColor(WorkshopStyle::pink());
    for (KXPlainButton* b : {m_man, m_lady}) {
        b->setTitleColor(Qt::white);
        b->setTitleFont(KXStyle::kLightFont, 15);
    }
    connect(m_edit, &QAbstractButton::clicked, this, [this] { tapEditButton(); });
    connect(m_delete, &QAbstractButton::clicked, this, [this] { tapDeleteButton(); });
    connect(m_man, &QAbstractButton::clicked, this, [this] { tapCreateManButton(); });
    connect(m_lady, &QAbstractButton::clicked, this, [this] { tapCreateLadyButton(); });
    // Every layout pass also rebuilds the grid, because layoutParts ends with reloadGrid.
    root->setLayoutHandler([this] { layoutParts(); });
    setView(root);
}

void KXSPDIYCharactersViewController::layoutParts() {
    const int w = view()->width();
    const int h = view()->height();
    // A height of 600 gives a 300 px header; a height of 400 gives the 230 px minimum.
    const int header = std::max(kBeautyHeaderMinimum, h / 2);
    m_header->setGeometry(0, 0, w, header);
    // The name is 22 px high and sits 15 px above the header's bottom; the picture fills
    // everything above it.
    m_name->setGeometry(0, header - 15 - 22, w, 22);
    m_thumb->setGeometry(0, 0, w, std::max(0, header - 15 - 22));
    // Both buttons are 30 px square and 10 px from the right edge, 35 px above and below the
    // header's middle. With a 300 px header, delete sits at y 85 and edit at y 185.
    m_delete->setGeometry(w - 10 - 30, header / 2 - 35 - 30, 30, 30);
    m_edit->setGeometry(w - 10 - 30, header / 2 + 35, 30, 30);
    m_man->setGeometry(0, h - kBeautyFooterHeight, w / 2, kBeautyFooterHeight);
    // The lady button takes w - w / 2, so an odd width is fully covered: 375 gives 187 and 188.
    m_lady->setGeometry(w / 2, h - kBeautyFooterHeight, w - w / 2, kBeautyFooterHeight);
    m_grid->setGeometry(0, header, w, std::max(0, h - header - kBeautyFooterHeight));
    // The empty view covers exactly the grid's area.
    m_empty->setGeometry(m_grid->geometry());
    reloadGrid();
}

void KXSPDIYCharactersViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto* back = new BarButtonItem(
        QStringLiteral("‹"), [this] { tapDismiss(); }, this);
    back->setObjectName(QStringLiteral("spdiyListBack"));
    navigationItem()->setLeftBarButtonItem(back);
}

void KXSPDIYCharactersViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXUtil::clickEvent(QStringLiteral("UM_SPL_CHAR_LIST"));
    refreshCharactersData();
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    KXNavigationBarStyle::configNavigationBar(this);
}

void KXSPDIYCharactersViewController::refreshCharactersData() {
    KXProgressHUD::show();
    // A late reply for a destroyed controller returns at the guard below without touching any
    // member.
    QPointer<KXSPDIYCharactersViewController> self(this);
    KXAPI::getBeautyCharacterListWithCompletion(
        [self](QList<std::shared_ptr<JSCharacter>> characters, QJsonValue count,
               std::optional<KXError> error) {
            if (!self)
                return;
            KXProgressHUD::hide();
            if (error) {
                // On error, the list and counts stay as they were. The alert's first block retries
                // the request and its second leaves the screen.
                KXReloadAlertView::showWithRefreshBlock(
                    [self] {
                        if (self)
                            self->refreshCharactersData();
                    },
                    [self] {
                        if (self)
                            self->tapDismiss();
                    });
                return;
            }
            self->m_characters = characters;
            // On an empty list, selectCharacterAt(0) clears the header picture and name.
            self->m_selected = 0;
            self->selectCharacterAt(0);
            // The count may come as a JSON string or as another value converted through QVariant.
            // A bare number such as 3 becomes "3", which has no "/", so the counts stay as they
            // were.
            const QString text = count.isString() ? count.toString() : count.toVariant().toString();
            self->setTitle(text);
            self->m_counts = countsFrom(text, characters.size(), self->m_counts);
            self->reloadGrid();
        },
        this);
}

void KXSPDIYCharactersViewController::selectCharacterAt(int index) {
    // An out-of-range index or a null entry clears the header and leaves m_selected unchanged.
    if (index < 0 || index >= m_characters.size() || !m_characters.at(index)) {
        m_thumb->setImage(QImage());
        m_name->setText(QString());
        return;
    }
    m_selected = index;
    const auto& character = m_characters.at(index);
    m_thumb->setImageWithURL(NSURLKXServer::urlWithQiniuImagePath(character->title_thumb.value_or(QString())),
                             KXAppImage::named(QStringLiteral("Loading")));
    m_name->setText(character->name.value_or(QString()));
}

void KXSPDIYCharactersViewController::reloadGrid() {
    // Called from a reply that may arrive before loadView has built the grid; in that case there
    // is nothing to fill.
    if (!m_grid)
        return;
    // Every cell is recreated, so the index each tap captures matches m_characters as it was at
    // this rebuild.
    qDeleteAll(m_cells);
    m_cells.clear();
    m_empty->setVisible(m_characters.isEmpty());
    // Raised above the grid so it is not hidden behind it.
    if (m_characters.isEmpty())
        m_empty->raise();
    const double width = m_grid->width() / double(kBeautyColumns);
    // A 375 × 300 grid gives cells 93.75 wide and max(140, 165) = 165 high.
    const double height = std::max(140.0, m_grid->height() * 0.55);
    for (int i = 0; i < m_characters.size(); ++i) {
        const auto& character = m_characters.at(i);
        // A null entry is skipped but keeps its slot, leaving a gap at its grid position.
        if (!character)
            continue;
        auto* cell = new KXPlainButton(QString(), m_grid->contentView());
        cell->setObjectName(QStringLiteral("spdiyCharacter%1").arg(i));
        cell->setBorder(1, WorkshopStyle::separator());
        cell->setGeometry(
            QRectF((i % kBeautyColumns) * width, (i / kBeautyColumns) * height, width, height).toRect());
        auto* thumb = new ImageView(cell);
        thumb->setAttribute(Qt::WA_TransparentForMouseEvents);
        thumb->setContentMode(ImageView::ContentMode::ScaleAspectFill);
        // The picture starts 10 px down and leaves 28 px at the bottom for the name, which sits 24
        // px above the bottom edge.
        thumb->setGeometry(0, 10, cell->width(), std::max(0, cell->height() - 10 - 28));
        thumb->setImageWithURL(
            NSURLKXServer::urlWithQiniuImagePath(character->title_thumb.value_or(QString())),
            KXAppImage::named(QStringLiteral("resloading")));
        auto* name = new QLabel(character->name.value_or(QString()), cell);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        name->setAlignment(Qt::AlignCenter);
        name->setGeometry(10, cell->height() - 24, std::max(0, cell->width() - 20), 20);
        auto* gender =
            new QLabel(character->sex.value_or(0) == 1 ? QStringLiteral("♂") : QStringLiteral("♀"), cell);
        gender->setObjectName(character->sex.value_or(0) == 1 ? QStringLiteral("nan02")
                                                              : QStringLiteral("nv02"));
        gender->setAttribute(Qt::WA_TransparentForMouseEvents);
        gender->setGeometry(cell->width() - 5 - 12, 5, 12, 12);
        connect(cell, &QAbstractButton::clicked, this, [this, i] { selectCharacterAt(i); });
        cell->show();
        m_cells.append(cell);
    }
    // Ceiling division over all entries, nulls included: 5 characters give 2 rows.
    const qsizetype rows = (m_characters.size() + kBeautyColumns - 1) / kBeautyColumns;
    m_grid->setContentSize(QSizeF(m_grid->width(), rows * height));
}

// Returns true when it has presented the login screen, so callers stop there.
bool KXSPDIYCharactersViewController::requireSignIn() {
    if (Settings::isLogin())
        return false;
    presentViewController(new NavigationController(new KXLoginViewController), true);
    return true;
}

void KXSPDIYCharactersViewController::tapEditButton() {
    KXUtil::clickEvent(QStringLiteral("UM_SPL_EDIT_CHAR"));
    // Editing needs a selection inside the list and a current count of at least 1.
    if (requireSignIn() || m_selected < 0 || m_counts.current < 1 || m_selected >= m_characters.size())
        return;
    const auto character = m_characters.at(m_selected);
    // A null character or one without an id shows an error message instead of opening the builder.
    if (!character || !character->character_id) {
        KXUtil::clickEvent(QStringLiteral("UM_SPDIY_CHARACTER_EDIT"));
        KXProgressHUD::showErrorWithMessage(KXLocalizedString("编辑请求错误"));
        return;
    }
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(KXSPDIYViewController::initWithSPDIYCharacter(character), true);
}

void KXSPDIYCharactersViewController::tapDeleteButton() {
    KXUtil::clickEvent(QStringLiteral("UM_SPL_DEL_CHAR"));
    // m_selected is not bounds-checked here; value() gives a null pointer for an out-of-range
    // index, and the OK action then does nothing.
    if (requireSignIn() || m_counts.current <= 0)
        return;
    // The character selected now: the list may be read again while the question is open.
    const std::shared_ptr<JSCharacter> character = m_characters.value(m_selected);
    auto* alert = new AlertController(KXLocalizedString("Delete this character?"), QString());
    QPointer<KXSPDIYCharactersViewController> self(this);
    // Cancel has no handler and only closes the question.
    alert->addAction({KXLocalizedString("Cancel"), AlertAction::Style::Cancel, {}});
    alert->addAction(
        {KXLocalizedString("OK"), AlertAction::Style::Destructive, [self, character](const AlertAction&) {
             if (self && character)
                 self->deleteCharacter(character);
         }});
    AlertController::show(alert);
}

void KXSPDIYCharactersViewController::deleteCharacter(const std::shared_ptr<JSCharacter>& character) {
    KXProgressHUD::show();
    QPointer<KXSPDIYCharactersViewController> self(this);
    KXAPI::deleteBeautyCharacter(
        character->character_id.value_or(0),
        [self](std::optional<KXError> error) {
            if (!self)
                return;
            // On failure, the error's description is shown and the list is not reloaded.
            if (error) {
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                return;
            }
            // On success, the list is reloaded, which also moves the selection back to the first
            // character.
            self->refreshCharactersData();
        },
        this);
}

void KXSPDIYCharactersViewController::tapCreateManButton() {
    KXUtil::clickEvent(QStringLiteral("UM_SPL_CREATE_M"));
    // Gender 1 is the man, matching the grid's sex == 1 test.
    create(1);
}

void KXSPDIYCharactersViewController::tapCreateLadyButton() {
    KXUtil::clickEvent(QStringLiteral("UM_SPL_CREATE_F"));
    // Gender 0 is the lady.
    create(0);
}

void KXSPDIYCharactersViewController::create(qint64 gender) {
    if (requireSignIn())
        return;
    // Creation stops once the current count reaches the total; for example, 10 of 10 shows the
    // alert.
    if (m_counts.current >= m_counts.total) {
        KXProgressHUD::showAlertMessage(
            KXLocalizedString("Sorry, the count of characters can not more than 10"));
        return;
    }
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(KXSPDIYViewController::initWithSPDIYCharacterGender(gender), true);
}

void KXSPDIYCharactersViewController::tapDismiss() {
    KXUtil::clickEvent(QStringLiteral("UM_SPL_GOBACK"));
    KXUtil::dismissOrPop(this);
}
