/*
 * Runs the "My Character" screen. It asks the server for the character list, stores it in the
 * shared character manager, then reads the store back into m_data. That list drives the large
 * preview at the top, the four-column grid and the count in the navigation bar. Tapping a cell
 * only changes m_main. Create and edit both record a sex in m_pendingSex and trigger the builder
 * segue, where prepareForSegue passes either the selected character with its downloaded JSON or
 * nothing. Network callbacks hold a QPointer, so a reply that arrives after the screen is gone
 * changes nothing.
 */
#include "workshop/KXCharactersViewController.h"

#include "api/JSResponse.h"
#include "api/KXAPI.h"
#include "characters/KXCharacterManager.h"
#include "core/FileUtil.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "materials/KXDownloadManager.h"
#include "store/JSCharacter.h"
#include "ui/AlertController.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/LayoutView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"
#include "ui/Storyboard.h"
#include "uikit/KXEmptyView.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXStyle.h"
#include "uikit/KXUtilUI.h"
#include "workshop/KXDIYViewController.h"
#include "workshop/WorkshopStyle.h"

#include <QJsonDocument>
#include <QLabel>

namespace {

// Page name for the page-view log. The same constant is passed to the begin call in viewWillAppear
// and the end call in viewWillDisappear.
const char* const kCharactersPageName = "我的角色";
// Localization key used three ways: as the empty view's title, and as the message when edit or
// delete is tapped with no selection.
const char* const kNoCharacter = "You have not character,go create";

} // namespace

KXCharactersViewController::KXCharactersViewController(QObject* parent) : BaseViewController(parent) {}

KXCharactersViewController::~KXCharactersViewController() = default;

// Builds the widgets without any geometry. Positions are set later by layoutParts through the
// root's layout handler.
void KXCharactersViewController::loadView() {
    auto* root = new LayoutView;
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, Qt::white);
    root->setPalette(palette);
    m_top = new QWidget(root);
    m_roleImage = new ImageView(m_top);
    m_roleImage->setObjectName(QStringLiteral("roleImage"));
    m_roleImage->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_name = new QLabel(m_top);
    m_name->setObjectName(QStringLiteral("roleName"));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 15));
    QPalette namePalette = m_name->palette();
    namePalette.setColor(QPalette::WindowText, WorkshopStyle::nameGrey());
    m_name->setPalette(namePalette);
    m_delete = new KXPlainButton(KXLocalizedString("Delete"), m_top);
    m_delete->setObjectName(QStringLiteral("characterDelete"));
    m_edit = new KXPlainButton(KXLocalizedString("Edit"), m_top);
    m_edit->setObjectName(QStringLiteral("characterEdit"));
    // Delete and edit get the same border and title colour.
    for (KXPlainButton* b : {m_delete, m_edit}) {
        b->setBorder(1, WorkshopStyle::separator());
        b->setTitleColor(WorkshopStyle::listGrey());
    }
    m_grid = new ScrollView(root);
    m_grid->setAlwaysBounceVertical(true);
    // The title is the gender mark followed by the localized text, with no space between them.
    m_man = new KXPlainButton(QStringLiteral("♂%1").arg(KXLocalizedString("Create Manrole")), root);
    m_man->setObjectName(QStringLiteral("createMan"));
    m_man->setBackgroundColor(WorkshopStyle::classicManBlue());
    m_woman = new KXPlainButton(QStringLiteral("♀%1").arg(KXLocalizedString("Create Womanrole")), root);
    m_woman->setObjectName(QStringLiteral("createWoman"));
    m_woman->setBackgroundColor(WorkshopStyle::pink());
    for (KXPlainButton* b : {m_man, m_woman}) {
        b->setTitleColor(Qt::white);
        b->setTitleFont(KXStyle::kLightFont, 15);
    }
    m_empty = new KXEmptyView(root);
    m_empty->setTitle(KXLocalizedString(kNoCharacter));
    m_empty->setImageName(QStringLiteral("DIY_Empty"));
    // Stays hidden until reloadGrid decides otherwise. reloadGrid shows it only once m_flag is
    // set.
    m_empty->hide();
    connect(m_delete, &QAbstractButton::clicked, this, [this] { deleteMyCharacter(); });
    connect(m_edit, &QAbstractButton::clicked, this, [this] { editMyCharacter(); });
    connect(m_man, &QAbstractButton::clicked, this, [this] { createManRole(); });
    connect(m_woman, &QAbstractButton::clicked, this, [this] { createWomanRole(); });
    // Every layout pass also rebuilds the grid, because cell size depends on the grid's width.
    root->setLayoutHandler([this] { layoutParts(); });
    setView(root);
}

// Fixed-size layout. Example with w = 375: the image sits at x = (375-128)/2 = 123 and y = 228/2 -
// 5 - 89 = 20. QRect::bottom() is 20+178-1 = 197, so the name label starts at y = 199. Delete is
// placed at x = 375-65 = 310, y = 52, and edit at y = 124.
void KXCharactersViewController::layoutParts() {
    const int w = view()->width();
    const int h = view()->height();
    m_top->setGeometry(0, 0, w, kTopHeight);
    m_roleImage->setGeometry((w - 128) / 2, kTopHeight / 2 - 5 - 178 / 2, 128, 178);
    m_name->setGeometry((w - 128) / 2, m_roleImage->geometry().bottom() + 2, 128, 20);
    m_delete->setGeometry(w - 35 - 30, 114 - 62, 60, 44);
    m_edit->setGeometry(w - 35 - 30, 114 + 10, 60, 44);
    const int buttonsTop = h - kButtonHeight;
    m_man->setGeometry(0, buttonsTop, w / 2, kButtonHeight);
    // The woman button takes w - w/2, so an odd width leaves no gap. For w = 375 the buttons are
    // 187 and 188 wide.
    m_woman->setGeometry(w / 2, buttonsTop, w - w / 2, kButtonHeight);
    // Clamped at zero so a view shorter than 228 + 44 never gives the grid a negative height.
    m_grid->setGeometry(0, kTopHeight, w, std::max(0, buttonsTop - kTopHeight));
    // The empty view covers exactly the grid's area.
    m_empty->setGeometry(m_grid->geometry());
    reloadGrid();
}

// The counter reads "1/10" until the first local read replaces it with the real count. The store
// is emptied before the request, so the read in viewDidAppear finds nothing left from before,
// whichever of the two runs first.
void KXCharactersViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(KXLocalizedString("My Character"));
    KXNavigationBarStyle::configNavigationBar(this);
    auto* back = new BarButtonItem(
        QStringLiteral("‹"), [this] { clickToBack(); }, this);
    back->setObjectName(QStringLiteral("charactersBack"));
    navigationItem()->setLeftBarButtonItem(back);
    // Display only: it has an empty handler and is disabled.
    m_counter = new BarButtonItem(QStringLiteral("1/%1").arg(kMaxCharacters), {}, this);
    m_counter->setObjectName(QStringLiteral("charactersCounter"));
    m_counter->setEnabled(false);
    navigationItem()->setRightBarButtonItem(m_counter);
    KXCharacterManager::shareManager().removeAllCharacter();
    getCharacterList();
}

void KXCharactersViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXUtil::beginLogPageView(QString::fromUtf8(kCharactersPageName));
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void KXCharactersViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Re-reads the store every time the screen appears, so the preview and grid follow whatever
    // the store holds at that moment.
    fecthLocalCharacter();
}

void KXCharactersViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QString::fromUtf8(kCharactersPageName));
}

// Example: a count of 3 gives "3/10".
void KXCharactersViewController::refreshRightBarbuttonTitle(int count) {
    m_counter->setTitle(QStringLiteral("%1/%2").arg(count).arg(kMaxCharacters));
}

// Asks only for page 1 with a page size of kMaxCharacters, so at most 10 rows come back.
void KXCharactersViewController::getCharacterList() {
    QPointer<KXCharactersViewController> self(this);
    KXAPI::getCharacterListWith(
        {{"page", 1}, {"pagesize", kMaxCharacters}},
        [self](QList<std::shared_ptr<JSCharacter>> characters, std::optional<KXError> error) {
            // If the screen is gone, the reply is dropped and the store is not updated either.
            if (!self)
                return;
            // On error the store keeps whatever it held, which after viewDidLoad is nothing.
            if (error) {
                KXUtil::showTostWithMessage(error->localizedDescription);
                return;
            }
            KXCharacterManager& manager = KXCharacterManager::shareManager();
            // Null models and rows the manager cannot convert are skipped. Every other row is
            // passed to updateCharacter one by one.
            for (const auto& model : characters)
                if (model)
                    if (auto row = manager.jsCharacterTransformKXCharacter(*model))
                        manager.updateCharacter(row);
            // A failed save is only logged; the list is still read back below.
            if (!manager.saveCharacter())
                KXLog("save fail");
            self->fecthLocalCharacter();
        },
        this);
}

void KXCharactersViewController::fecthLocalCharacter() {
    // A nullopt from the store becomes an empty list. The first row becomes the selection, so any
    // earlier tap-selection is reset after each read.
    m_data = KXCharacterManager::shareManager().fecthCharacter().value_or(KXCharacterManager::Rows());
    m_main = m_data.isEmpty() ? nullptr : m_data.constFirst();
    refreshMyroleWith(m_main);
    // Marks that at least one read has happened. Only after this may reloadGrid show the empty
    // view.
    m_flag = true;
    reloadGrid();
    refreshRightBarbuttonTitle(int(m_data.size()));
}

// Returns early when the widgets do not exist yet. A null character hides the image and clears the
// name.
void KXCharactersViewController::refreshMyroleWith(const std::shared_ptr<KXCharacter>& character) {
    if (!m_roleImage)
        return;
    if (!character) {
        m_roleImage->hide();
        m_name->clear();
        return;
    }
    m_roleImage->show();
    KXUtil::setImageView(m_roleImage, character->title_thumb(), QStringLiteral("Loading"));
    m_name->setText(character->name());
}

// Deletes all previous cells and builds one button per row. It runs after every layout and every
// store read.
void KXCharactersViewController::reloadGrid() {
    if (!m_grid)
        return;
    qDeleteAll(m_cells);
    m_cells.clear();
    // An empty list counts only after a read. Before that the empty view stays hidden.
    const bool empty = m_data.isEmpty() && m_flag;
    m_empty->setVisible(empty);
    if (empty)
        m_empty->raise();
    // Four columns share the grid width minus 1 px, and each cell is 1.2 times as tall as it is
    // wide. Example at width 375: side = 93.5, so cell 5 sits at x = 0.5 + 93.5 = 94.0, y = 112.2
    // and is 93.5 × 112.2 before rounding to a QRect.
    const double side = (m_grid->width() - 1) / 4.0;
    for (int i = 0; i < m_data.size(); ++i) {
        const auto& row = m_data.at(i);
        auto* cell = new KXPlainButton(QString(), m_grid->contentView());
        cell->setObjectName(QStringLiteral("characterCell%1").arg(i));
        cell->setBorder(0.5, Qt::lightGray);
        cell->setGeometry(QRectF(0.5 + (i % 4) * side, (i / 4) * side * 1.2, side, side * 1.2).toRect());
        auto* thumb = new ImageView(cell);
        // Children ignore the mouse so a tap anywhere reaches the cell button.
        thumb->setAttribute(Qt::WA_TransparentForMouseEvents);
        thumb->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        // The 4 px inset leaves the bottom 24 px for the name label. The label sits at height-22
        // and is 18 px tall.
        thumb->setGeometry(4, 4, cell->width() - 8, cell->height() - 28);
        KXUtil::setImageView(thumb, row->title_thumb(), QStringLiteral("Loading"));
        auto* name = new QLabel(row->name(), cell);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        name->setAlignment(Qt::AlignCenter);
        name->setGeometry(0, cell->height() - 22, cell->width(), 18);
        // The gender mark: 0 a man, 1 a woman; any other number shows none.
        const qint64 sex = row->sexValue();
        if (sex == 0 || sex == 1) {
            auto* gender = new QLabel(sex == 0 ? QStringLiteral("♂") : QStringLiteral("♀"), cell);
            gender->setObjectName(sex == 0 ? QStringLiteral("NanIcon") : QStringLiteral("NvIcon"));
            gender->setAttribute(Qt::WA_TransparentForMouseEvents);
            gender->setGeometry(cell->width() - 16, 2, 14, 14);
        }
        // The index is captured by value. Cells are rebuilt after each change to m_data, so each
        // index matches the current list.
        const int index = i;
        connect(cell, &QAbstractButton::clicked, this, [this, index] { selectCharacterAt(index); });
        cell->show();
        m_cells.append(cell);
    }
    // The row count rounds up. Five characters give (5+3)/4 = 2 rows, which is 224.4 px of content
    // at side 93.5.
    m_grid->setContentSize(QSizeF(m_grid->width(), ((m_data.size() + 3) / 4) * side * 1.2));
}

// Indexes out of range are ignored. Only the preview changes; the grid stays as it is.
void KXCharactersViewController::selectCharacterAt(int index) {
    if (index < 0 || index >= m_data.size())
        return;
    m_main = m_data.at(index);
    refreshMyroleWith(m_main);
}

void KXCharactersViewController::createManRole() {
    create(QStringLiteral("m"));
}

void KXCharactersViewController::createWomanRole() {
    create(QStringLiteral("f"));
}

// Clears m_isEdit so prepareForSegue takes the create branch. The limit check refuses at 10 rows
// (10 > 9) and lets 9 rows through.
void KXCharactersViewController::create(const QString& sex) {
    m_isEdit = false;
    if (m_data.size() > kMaxCharacters - 1) {
        AlertController::show(KXLocalizedString("Tips"),
                              KXLocalizedString("Sorry, the count of characters can not more than 10"),
                              KXLocalizedString("CANCEL"), {KXLocalizedString("OK")});
        return;
    }
    openBuilder(sex);
}

// The sex is stored before the segue because prepareForSegue reads it while the segue runs.
void KXCharactersViewController::openBuilder(const QString& sex) {
    m_pendingSex = sex;
    performSegue(KXScreenIds::kSegueDIYSegue, this);
}

// Substring test. "female" gives "f", and "male" gives "m". A missing key reads as an empty
// string, which gives "m".
QString KXCharactersViewController::checkGender(const std::optional<QJsonObject>& document) {
    if (!document)
        return QString();
    const QString gender = document->value(QLatin1String("gender")).toString();
    return gender.contains(QLatin1String("female")) || gender.contains(QLatin1String("f"))
               ? QStringLiteral("f")
               : QStringLiteral("m");
}

// Needs a selection. A selected row whose database id is 0 is refused with an error message and a
// click-event log.
void KXCharactersViewController::editMyCharacter() {
    if (m_data.isEmpty() || !m_main) {
        KXProgressHUD::showAlertMessage(KXLocalizedString(kNoCharacter));
        return;
    }
    if (m_main->db_idValue() == 0) {
        KXUtil::clickEvent(QStringLiteral("保存编辑角色失败问题"));
        KXProgressHUD::showErrorWithMessage(KXLocalizedString("编辑失败"));
        return;
    }
    // Set before the download so the later segue takes the edit branch. If the download fails, the
    // flag stays true until the next create clears it.
    m_isEdit = true;
    QPointer<KXCharactersViewController> self(this);
    // Fetches the character's JSON from its json_data path. The callback receives the path of a
    // local file.
    KXDownloadManager::sharedInstance().downloadCharacterJsonWithJsonPath(
        m_main->json_data(), QString(), {}, [self](const QString& path, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                KXUtil::showTostWithMessage(
                    KXLocalizedString("There seem to be an issue with your internet connection."));
                return;
            }
            KXLog("download character json path %@", path);
            // A file that fails to parse, or holds no JSON object, leaves m_characterDict empty.
            // checkGender then returns an empty sex.
            const QJsonDocument parsed = QJsonDocument::fromJson(FileUtil::readAll(path));
            self->m_characterDict =
                parsed.isObject() ? std::optional<QJsonObject>(parsed.object()) : std::nullopt;
            self->openBuilder(checkGender(self->m_characterDict));
        });
}

// Does nothing for any other segue or when the destination is not the builder.
void KXCharactersViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    auto* builder = dynamic_cast<KXDIYViewController*>(segue.destinationViewController());
    if (segue.identifier() != KXScreenIds::kSegueDIYSegue || !builder)
        return;
    // Edit gives the builder type 0 with the selected character and its JSON. Create gives type 1
    // and clears the JSON.
    if (m_isEdit) {
        builder->setType(0);
        builder->setCharacter(m_main);
        builder->setCharacterDict(m_characterDict);
    } else {
        builder->setType(1);
        builder->setCharacterDict(std::nullopt);
    }
    builder->setCharacterSex(m_pendingSex);
}

// Sends the selected row's database id with no confirmation step.
void KXCharactersViewController::deleteMyCharacter() {
    if (m_data.isEmpty() || !m_main) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString(kNoCharacter));
        return;
    }
    QPointer<KXCharactersViewController> self(this);
    KXAPI::deleteCharacterWith(
        {{"id", m_main->db_id()}},
        [self](std::shared_ptr<JSResponse> reply, std::optional<KXError> error) {
            if (!self)
                return;
            // A missing reply without an error ends silently.
            if (error || !reply) {
                if (error)
                    KXUtil::showTostWithMessage(error->localizedDescription);
                return;
            }
            // The id comes from data.character_id. Missing data turns into an empty object, whose
            // lookup is undefined, so the store is left untouched.
            const QJsonValue id =
                reply->data.value_or(QJsonValue()).toObject().value(QLatin1String("character_id"));
            if (id.isUndefined() || id.isNull())
                return;
            KXCharacterManager& manager = KXCharacterManager::shareManager();
            manager.deleteCharacter(quint64(id.toVariant().toULongLong()));
            // The success toast appears only when the save works. The list is re-read either way,
            // which moves the selection back to the first row.
            if (manager.saveCharacter())
                KXUtil::showTostWithMessage(KXLocalizedString("delete Character succeed!"));
            self->fecthLocalCharacter();
        },
        this);
}

// Dismisses the navigation controller when there is one, otherwise this controller itself.
void KXCharactersViewController::clickToBack() {
    if (NavigationController* navigation = navigationController())
        navigation->dismissViewController(true);
    else
        dismissViewController(true);
}
