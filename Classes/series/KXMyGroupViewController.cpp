#include "series/KXMyGroupViewController.h"

#include "api/KXAPI.h"
#include "api/KXUploadManager.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "editor_screen/KXEditorNotifications.h"
#include "foundation/KXNumber.h"
#include "foundation/Settings.h"
#include "materials/KXDownloadManager.h"
#include "materials/KXResManager.h"
#include "series/GroupTableViewController.h"
#include "series/KXSeriesCover.h"
#include "series/KXSeriesNotifications.h"
#include "series/KXSeriesOpen.h"
#include "series/KXSeriesRules.h"
#include "series/KXSeriesStore.h"
#include "series/KXSeriesWidgets.h"
#include "store/JSUserProfile.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "store/KXGroup.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using KXSeriesLook::hex;

// ---- the swipe row
// -----------------------------------------------------------------------------------------

KXComicCell::KXComicCell(QWidget* parent) : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    m_edit = KXSeriesLook::textButton(contentView(), QStringLiteral("buttonTwo"), KXLocalizedString("Edit"),
                                      QStringLiteral("ffffff"), 14);
    m_edit->setBackgroundColor(hex(QStringLiteral("c7c7cc")));
    m_delete = KXSeriesLook::textButton(contentView(), QStringLiteral("buttonOne"),
                                        KXLocalizedString("Delete"), QStringLiteral("ffffff"), 14);
    m_delete->setBackgroundColor(hex(QStringLiteral("fc3d39")));
    m_slide = new QWidget(contentView());
    m_slide->setObjectName(QStringLiteral("myContentView"));
    m_slide->setAutoFillBackground(true);
    QPalette palette = m_slide->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_slide->setPalette(palette);
    m_cover = new ImageView(m_slide);
    m_cover->setObjectName(QStringLiteral("titleImageView"));
    m_cover->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_title = KXSeriesLook::label(m_slide, QStringLiteral("titleLabel"), QStringLiteral("323232"), 15);
    m_time = KXSeriesLook::label(m_slide, QStringLiteral("timeLabel"), QStringLiteral("999999"), 11);
    m_pages = KXSeriesLook::label(m_slide, QStringLiteral("pageLabel"), QStringLiteral("999999"), 11);
    m_indexLabel = KXSeriesLook::label(m_slide, QStringLiteral("indexLabel"), QStringLiteral("999999"), 15);
    m_indexLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_slide->installEventFilter(this);
    for (QWidget* child : m_slide->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_delete, &Button::clicked, this, [this] {
        if (auto* d = delegate())
            d->onButtonOne(m_delete);
    });
    connect(m_edit, &Button::clicked, this, [this] {
        if (auto* d = delegate())
            d->onButtonTwo(m_edit);
    });
    setEditStatus(false);
}

SwipeableCellDelegate* KXComicCell::delegate() const {
    return dynamic_cast<SwipeableCellDelegate*>(m_delegate.data());
}

void KXComicCell::setIndex(int index) {
    m_index = index;
    m_delete->setTag(index);
    m_edit->setTag(index);
}

void KXComicCell::setEditStatus(bool editing) {
    m_editing = editing;
    setSelectionStyle(editing ? SelectionStyle::Gray : SelectionStyle::None);
    m_delete->setTitleColor(editing ? QColor(Qt::transparent) : QColor(Qt::white));
    m_edit->setTitleColor(editing ? QColor(Qt::transparent) : QColor(Qt::white));
    place();
    update();
}

void KXComicCell::setChosen(bool chosen) {
    m_chosen = chosen;
    update();
}

double KXComicCell::buttonTotalWidth() const {
    return contentView()->width() - m_edit->x();
}

void KXComicCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_delete->setGeometry(int(w - kButtonWidth), 0, int(kButtonWidth), h);
    m_edit->setGeometry(int(w - 2 * kButtonWidth), 0, int(kButtonWidth), h);
    place();
}

void KXComicCell::place() {
    const int w = contentView()->width();
    const int h = contentView()->height();
    const int shift = m_editing ? 38 : 0;
    m_slide->setGeometry(int(-m_right), 0, w, h);
    m_cover->setGeometry(12 + shift, 12, 112, 71);
    const int left = 12 + shift + 112 + 10;
    m_title->setGeometry(left, 12, qMax(0, w - left - 60), 20);
    m_time->setGeometry(left, 40, 120, 16);
    m_pages->setGeometry(left, h - 28, 80, 16);
    m_indexLabel->setGeometry(w - 22 - 50, 0, 50, h);
}

void KXComicCell::paintEvent(QPaintEvent* event) {
    TableViewCell::paintEvent(event);
}

bool KXComicCell::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_slide || m_editing)
        return TableViewCell::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressX = mouse->globalPosition().x();
        m_dragging = false;
        return false;
    case QEvent::MouseMove:
        if (!m_dragging && std::abs(mouse->globalPosition().x() - m_pressX) > 8) {
            m_dragging = true;
            panBegan();
        }
        if (m_dragging) {
            panChanged(mouse->globalPosition().x() - m_pressX);
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            panEnded();
            return true; // a drag is no tap on the row
        }
        return false;
    default:
        return false;
    }
}

void KXComicCell::panBegan() {
    m_startRight = m_right;
}

void KXComicCell::panChanged(double deltaX) {
    const double total = buttonTotalWidth();
    const double c = KXSeriesRules::swipeConstant(m_startRight, deltaX, total);
    if (deltaX < 0 && c >= total) {
        setConstraintsToShowAllButtons(false);
        return;
    }
    if (deltaX >= 0 && c <= 0) {
        resetConstraintContstantsToZero(false);
        return;
    }
    m_right = c;
    place();
}

void KXComicCell::panEnded() {
    if (KXSeriesRules::swipeEndsOpen(m_startRight, m_right, m_delete->width(), m_edit->width()))
        setConstraintsToShowAllButtons(true);
    else
        resetConstraintContstantsToZero(true);
}

void KXComicCell::setConstraintsToShowAllButtons(bool notify) {
    if (notify)
        if (auto* d = delegate())
            d->cellDidOpen(this);
    m_right = buttonTotalWidth();
    m_startRight = m_right;
    place();
}

void KXComicCell::resetConstraintContstantsToZero(bool notify) {
    if (notify)
        if (auto* d = delegate())
            d->cellDidClose(this);
    m_right = 0;
    m_startRight = 0;
    place();
}

void KXComicCell::openCell() {
    setConstraintsToShowAllButtons(false);
}

void KXComicCell::closeCellWithAnimated(bool) {
    resetConstraintContstantsToZero(false);
}

void KXComicCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    resetConstraintContstantsToZero(false);
    m_chosen = false;
}

// ---- the series row
// ----------------------------------------------------------------------------------------

KXSerialTitleTableCell::KXSerialTitleTableCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    m_cover = new ImageView(contentView());
    m_cover->setObjectName(QStringLiteral("titleImageView"));
    m_cover->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_coverButton = new Button(Button::Type::Custom, contentView());
    m_coverButton->setObjectName(QStringLiteral("coverBtn"));
    m_title = KXSeriesLook::label(contentView(), QStringLiteral("titleLabel"), QStringLiteral("222222"), 16);
    m_status = new ImageView(contentView());
    m_status->setObjectName(QStringLiteral("comicStatus"));
    m_status->setVisible(false);
    m_edit = KXSeriesLook::textButton(contentView(), QStringLiteral("editButton"), KXLocalizedString("Edit"),
                                      QStringLiteral("7e7e7e"), 13);
    m_edit->setImage(KXSeriesLook::appImage(QStringLiteral("G_pen")));
    m_fans =
        KXSeriesLook::label(contentView(), QStringLiteral("subscriptionLabel"), QStringLiteral("999999"), 12);
    m_views = KXSeriesLook::label(contentView(), QStringLiteral("viewsLabel"), QStringLiteral("999999"), 12);
    m_contribute = KXSeriesLook::textButton(contentView(), QStringLiteral("contributeBtn"),
                                            KXLocalizedString("Contribute"), QStringLiteral("fc6970"), 13);
    m_contribute->setTitle(KXLocalizedString("Contributed"), Button::Disabled);
    m_contribute->setTitleColor(hex(QStringLiteral("7e7e7e")), Button::Disabled);
    m_contribute->setCornerRadius(5);
    m_contribute->setBorderWidth(1);
    m_contribute->setContentEdgeInsets(QMarginsF(10, 5, 10, 5));
}

void KXSerialTitleTableCell::setRecommandStatus(bool on) {
    m_status->setImage(KXSeriesLook::appImage(QStringLiteral("RecommandStatus")));
    m_status->setVisible(on);
}

void KXSerialTitleTableCell::setContributeStatus(bool on) {
    m_status->setImage(KXSeriesLook::appImage(QStringLiteral("ContributedStatus")));
    m_status->setVisible(on);
}

void KXSerialTitleTableCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    m_cover->setGeometry(12, 12, 160, 100);
    m_coverButton->setGeometry(m_cover->geometry());
    m_status->setGeometry(12, 12, 40, 40);
    m_title->setGeometry(184, 12, qMax(0, w - 184 - 60), 22);
    m_edit->setGeometry(w - 12 - 50, 10, 50, 26);
    m_views->setGeometry(184, 44, qMax(0, w - 196), 18);
    m_fans->setGeometry(184, 64, qMax(0, w - 196), 18);
    m_contribute->sizeToFit();
    m_contribute->move(184, 125 - 12 - m_contribute->height());
}

// ---- the page
// ----------------------------------------------------------------------------------------------

KXMyGroupViewController::KXMyGroupViewController(QObject* parent) : BaseViewController(parent) {}

KXMyGroupViewController::~KXMyGroupViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void KXMyGroupViewController::loadView() {
    BaseViewController::loadView();
    m_table = new TableView(TableView::Style::Plain, view());
    m_table->setObjectName(QStringLiteral("myGroupTable"));
    m_addButton = KXSeriesLook::textButton(view(), QStringLiteral("addButton"),
                                           KXLocalizedString("Add New Comic"), QStringLiteral("ffffff"), 15);
    m_addButton->setCornerRadius(5);
    m_addButton->setBackgroundColor(hex(QStringLiteral("fc6970")));
    m_addButton->setMinimumHeight(44);
    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(m_table, 1);
    auto* addRow = new QHBoxLayout();
    addRow->setContentsMargins(15, 0, 15, 0);
    addRow->addWidget(m_addButton);
    layout->addLayout(addRow);
}

void KXMyGroupViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_table->registerCell(KXSerialTitleTableCell::kReuseIdentifier,
                          [] { return new KXSerialTitleTableCell(); });
    m_table->registerCell(KXComicCell::kReuseIdentifier, [] { return new KXComicCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setTableFooterView(new QWidget());
    m_group = KXGroup::getGroupById(m_groupID, KXCoreDataController::mainContext());
    setTitle(m_group ? m_group->name() : QString());
    connect(m_addButton, &Button::clicked, this, &KXMyGroupViewController::onAddToGroup);
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(
        QIcon(QPixmap::fromImage(KXSeriesLook::appImage(QStringLiteral("BackButton")))), [this] {
            if (NavigationController* navigation = navigationController())
                navigation->popViewController(true);
        }));
    m_headerBar = new QWidget();
    m_headerBar->setAutoFillBackground(true);
    QPalette bar = m_headerBar->palette();
    bar.setColor(QPalette::Window, hex(QStringLiteral("f8f8f8")));
    m_headerBar->setPalette(bar);
    m_sortBtn = KXSeriesLook::textButton(m_headerBar, QStringLiteral("sortBtn"), KXLocalizedString("Sort"),
                                         QStringLiteral("767676"), 13);
    m_selectedBtn = KXSeriesLook::textButton(m_headerBar, QStringLiteral("selectedBtn"),
                                             KXLocalizedString("Select"), QStringLiteral("767676"), 13);
    connect(m_sortBtn, &Button::clicked, this, &KXMyGroupViewController::onSort);
    connect(m_selectedBtn, &Button::clicked, this, &KXMyGroupViewController::onSelected);
    m_picker = new KXSeriesCoverPicker(
        this, [this](const QImage&, const QByteArray& jpeg, const QString& name) { uploadCover(jpeg, name); },
        this);
    fetchComicDataLocal(true);
    for (const QString& name : {KXSeriesNotification::AddToGroup, KXSeriesNotification::SortGroupComicList,
                                KXEditorNotification::FetchNewComic})
        NotificationCenter::defaultCenter().addObserver(this, name,
                                                        [this](const Notification&) { m_isRefresh = true; });
    m_refresh = new RefreshControl(m_table);
    connect(m_refresh, &RefreshControl::refreshRequested, this, [this] { loadUserComicList(true); });
    m_loadMore = new LoadMoreControl(m_table);
    connect(m_loadMore, &LoadMoreControl::loadMoreRequested, this, [this] {
        if (m_isAll) {
            m_loadMore->setNoMoreData();
            KXUtil::showTostWithMessage(KXLocalizedString("That's all."));
            return;
        }
        loadUserComicList(false);
    });
}

void KXMyGroupViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
    if (m_isRefresh) {
        m_isRefresh = false;
        // Adding and sorting change the server's numbers, which the store learns from the server.
        loadUserComicList(true);
    }
}

void KXMyGroupViewController::fetchComicDataLocal(bool repairWhenNeeded) {
    const auto comics =
        KXSeriesStore::publishedComicsOfSeries(m_groupID.toLongLong(), KXCoreDataController::mainContext());
    m_comics = comics;
    m_selectedRows.clear();
    m_table->reloadData();
    updateSelectedButton();
    if (!repairWhenNeeded)
        return;
    if (m_comics.isEmpty()) {
        KXUtil::showActivityToastInView(view());
        loadUserComicList(true);
        return;
    }
    const bool unnumbered = std::any_of(m_comics.begin(), m_comics.end(),
                                        [](const auto& comic) { return comic->group_indexValue() <= 0; });
    if (unnumbered && !m_repairDone) {
        KXUtil::showActivityToastInView(view());
        loadGroupMenuList();
    }
}

void KXMyGroupViewController::loadUserComicList(bool fromStart) {
    if (m_isRefreshAnimating)
        return;
    const qsizetype offset = fromStart ? 0 : m_comics.size();
    if (m_userID.isEmpty())
        m_userID = QString::number(Settings::getUserId());
    m_isRefreshAnimating = true;
    KXAPI::getUserComicsData(
        [this](QJsonValue data, std::optional<KXError> error) {
            m_isRefreshAnimating = false;
            m_loadMore->endLoading();
            m_refresh->endRefreshing();
            KXUtil::hideActivityToastInView(view());
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            const QJsonArray list = data.toObject().value(QStringLiteral("comic_list")).toArray();
            m_isAll = list.size() < kPageSize;
            if (m_isAll)
                m_loadMore->setNoMoreData();
            if (!list.isEmpty()) {
                KXComic::updateWithData(list, KXCoreDataController::mainContext());
                fetchComicDataLocal(false);
            }
        },
        {{QStringLiteral("group_id"), m_groupID},
         {QStringLiteral("offset"), QString::number(offset)},
         {QStringLiteral("page"), QStringLiteral("1")},
         {QStringLiteral("pagesize"), QString::number(kPageSize)},
         {QStringLiteral("state"), QStringLiteral("1")},
         {QStringLiteral("user_id"), m_userID}},
        {QStringLiteral("group_id"), QStringLiteral("offset"), QStringLiteral("page"),
         QStringLiteral("pagesize"), QStringLiteral("state"), QStringLiteral("user_id")},
        this);
}

void KXMyGroupViewController::loadGroupMenuList() {
    // One repair per load: whatever the server answers, the numbers are settled and the indicator goes.
    m_repairDone = true;
    KXAPI::getGroupMenuList(
        {QStringLiteral("group_id")}, {{QStringLiteral("group_id"), m_groupID}},
        [this](QJsonObject data, std::optional<KXError> error) {
            KXUtil::hideActivityToastInView(view());
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            QList<qint64> order;
            for (const QJsonValue& entry : data.value(QStringLiteral("list")).toArray())
                order.append(KXNumber::integerValue(entry.toObject().value(QStringLiteral("comic_id"))));
            KXSeriesStore::numberByOrder(m_comics, order, KXCoreDataController::mainContext());
            fetchComicDataLocal(false);
        },
        this);
}

int KXMyGroupViewController::numberOfSectionsInTableView(TableView*) {
    return m_group ? 2 : 0;
}

int KXMyGroupViewController::numberOfRowsInSection(TableView*, int section) {
    return section == 0 ? 1 : int(m_comics.size());
}

TableViewCell* KXMyGroupViewController::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto* cell = static_cast<KXSerialTitleTableCell*>(
            table->dequeueReusableCellWithIdentifier(KXSerialTitleTableCell::kReuseIdentifier));
        if (!m_group)
            return cell;
        const QString cover = m_group->title_image();
        if (!cover.isEmpty())
            KXUtil::setImageView(cell->titleImageView(), cover, QStringLiteral("LoadingImage"));
        else
            cell->titleImageView()->setImage(KXSeriesLook::appImage(QStringLiteral("selectImageBackground")));
        cell->titleLabel()->setText(m_group->name());
        cell->viewsLabel()->setText(QString::number(m_group->viewsValue()));
        cell->subscriptionLabel()->setText(QString::number(m_group->fansValue()));
        const int status = m_group->statusValue();
        Button* contribute = cell->contributeBtn();
        contribute->setVisible(status != 3);
        contribute->setEnabled(status != 2);
        contribute->setBorderColor(hex(status == 2 ? QStringLiteral("7e7e7e") : QStringLiteral("fc6970")));
        cell->comicStatus()->setVisible(false);
        if (status == 2)
            cell->setContributeStatus(true);
        else if (status == 3)
            cell->setRecommandStatus(true);
        contribute->disconnect(this);
        cell->coverBtn()->disconnect(this);
        cell->editButton()->disconnect(this);
        connect(contribute, &Button::clicked, this, &KXMyGroupViewController::onContribute);
        connect(cell->coverBtn(), &Button::clicked, this, &KXMyGroupViewController::updateGroupCover);
        connect(cell->editButton(), &Button::clicked, this, &KXMyGroupViewController::updateGroupName);
        return cell;
    }
    auto* cell =
        static_cast<KXComicCell*>(table->dequeueReusableCellWithIdentifier(KXComicCell::kReuseIdentifier));
    if (indexPath.row >= m_comics.size())
        return cell;
    const auto& comic = m_comics.at(indexPath.row);
    cell->titleLabel()->setText(QStringLiteral("《%1》").arg(comic->title()));
    const QString cover = comic->title_image();
    const QString local = QDir(Settings::getTitlesDirectory()).filePath(QFileInfo(cover).fileName());
    if (!cover.isEmpty() && QFileInfo(local).isFile())
        cell->titleImageView()->setImage(QImage(local));
    else
        KXUtil::setImageView(cell->titleImageView(), cover, QStringLiteral("Loading"));
    cell->timeLabel()->setText(comic->last_updated().toString(QStringLiteral("MM-dd HH:mm")));
    cell->pageLabel()->setText(
        comic->block_countValue() > 0 ? QStringLiteral("%1P").arg(comic->block_countValue()) : QString());
    cell->indexLabel()->setText(QString::number(comic->group_indexValue()));
    cell->setIndex(indexPath.row);
    cell->setDelegate(this);
    cell->setEditStatus(m_editingMode);
    cell->setChosen(m_selectedRows.contains(indexPath.row));
    return cell;
}

double KXMyGroupViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    return indexPath.section == 0 ? 125 : 95;
}

double KXMyGroupViewController::heightForHeaderInSection(TableView*, int section) {
    return section == 0 ? 0 : 35;
}

QWidget* KXMyGroupViewController::viewForHeaderInSection(TableView* table, int section) {
    if (section != 1)
        return nullptr;
    auto* bar = new QWidget();
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, hex(QStringLiteral("f8f8f8")));
    bar->setPalette(palette);
    bar->resize(table->width(), 35);
    m_sortBtn->setParent(bar);
    m_selectedBtn->setParent(bar);
    m_sortBtn->sizeToFit();
    m_selectedBtn->sizeToFit();
    m_sortBtn->move(20, (35 - m_sortBtn->height()) / 2);
    m_selectedBtn->move(table->width() - m_selectedBtn->width() - 20, (35 - m_selectedBtn->height()) / 2);
    m_sortBtn->show();
    m_selectedBtn->show();
    return bar;
}

void KXMyGroupViewController::updateSelectedButton() {
    m_selectedBtn->setEnabled(!m_comics.isEmpty());
    if (!m_editingMode)
        m_selectedBtn->setTitle(KXLocalizedString("Select"));
    else
        m_selectedBtn->setTitle(m_selectedRows.isEmpty() ? KXLocalizedString("Cancel")
                                                         : KXLocalizedString("Delete"));
    m_selectedBtn->sizeToFit();
}

void KXMyGroupViewController::updateCells() {
    for (TableViewCell* visible : m_table->visibleCells())
        if (auto* cell = qobject_cast<KXComicCell*>(visible)) {
            if (const auto path = m_table->indexPathForCell(cell)) {
                cell->setIndex(path->row);
                cell->setChosen(m_selectedRows.contains(path->row));
            }
            cell->setEditStatus(m_editingMode);
        }
}

void KXMyGroupViewController::closeOpeningCell() {
    if (m_openingCell)
        m_openingCell->closeCellWithAnimated(true);
    m_openingCell = nullptr;
}

void KXMyGroupViewController::didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, false);
    closeOpeningCell();
    if (indexPath.section != 1 || indexPath.row < 0 || indexPath.row >= m_comics.size())
        return;
    if (m_editingMode) {
        if (m_selectedRows.contains(indexPath.row))
            m_selectedRows.removeAll(indexPath.row);
        else
            m_selectedRows.append(indexPath.row);
        updateSelectedButton();
        updateCells();
        return;
    }
    if (m_fetchPending)
        return;
    KXUtil::clickEvent(QStringLiteral("UM_G_SER_TAPCOMIC"));
    openComic(indexPath.row, false);
}

void KXMyGroupViewController::openComic(int row, bool forEditing) {
    if (row < 0 || row >= m_comics.size() || m_fetchPending)
        return;
    const auto comic = m_comics.at(row);
    const qint64 comicId = comic->comic_idValue();
    m_fetchPending = true;
    QPointer<KXMyGroupViewController> self(this);
    KXDownloadManager::sharedInstance().downloadJsonWithJsonPath(
        comic->data_json(), QString(), {},
        [self, comicId, forEditing](const QString&, std::optional<KXError> error) {
            if (!self)
                return;
            self->m_fetchPending = false;
            if (error) {
                KXUtil::showAlertToastWithMessage(
                    KXLocalizedString("Resources are busy or you might be offline, please try again later!"));
                return;
            }
            if (!forEditing) {
                KXSeriesOpen::reader(self, comicId, nullptr, true);
                return;
            }
            ViewController* editor = KXUtil::getViewControllerFromStoryboard(
                KXScreenIds::kMainStoryboard, KXScreenIds::kDrawViewController);
            if (!editor || !self->navigationController())
                return;
            KXScreenHandoff::handOff(editor, &KXDrawComicReceiver::onComicModelUpdated, comicId);
            self->m_isRefresh = true; // the editor may change the comic
            self->navigationController()->pushViewController(editor, true);
        });
}

void KXMyGroupViewController::onAddToGroup() {
    KXUtil::clickEvent(QStringLiteral("UM_G_SER_ADDGROUPTAP"));
    QPointer<KXMyGroupViewController> self(this);
    auto* existing = new Button(Button::Type::Custom);
    existing->setObjectName(QStringLiteral("addExistingComics"));
    existing->setTag(1000);
    existing->setImage(KXSeriesLook::appImage(QStringLiteral("S_have_work")));
    existing->setTitle(KXLocalizedString("FinishComic"));
    existing->setTitleColor(Qt::black);
    existing->resize(70, 100);
    auto* fresh = new Button(Button::Type::Custom);
    fresh->setObjectName(QStringLiteral("createNewComic"));
    fresh->setTag(1001);
    fresh->setImage(KXSeriesLook::appImage(QStringLiteral("S_gocreate")));
    fresh->setTitle(KXLocalizedString("NewComic"));
    fresh->setTitleColor(Qt::black);
    fresh->resize(70, 100);
    connect(existing, &Button::clicked, this, [this] {
        KXUtil::clickEvent(QStringLiteral("UM_G_SER_TAPHAVECOMIC"));
        if (!navigationController())
            return;
        auto* add = new GroupTableViewController();
        add->setGroupID(m_groupID);
        add->setType(GroupTableViewController::kAddMode);
        add->setTitle(m_group ? m_group->name() : QString());
        navigationController()->pushViewController(add, true);
    });
    connect(fresh, &Button::clicked, this, [this] {
        KXUtil::clickEvent(QStringLiteral("UM_G_SER_ADDGROUPTAP"));
        if (Settings::getImportState()) {
            KXUtil::showAlertToastWithMessage(
                KXLocalizedString("Packages are still being downloaded, please wait ..."));
            return;
        }
        QPointer<KXMyGroupViewController> me(this);
        const auto open = [me] {
            if (!me || !me->navigationController())
                return;
            ViewController* editor = KXUtil::getViewControllerFromStoryboard(
                KXScreenIds::kMainStoryboard, KXScreenIds::kDrawViewController);
            if (!editor)
                return;
            KXScreenHandoff::handOff(editor, &KXCreateDirectlyReceiver::setCreateDirectly, true);
            KXScreenHandoff::handOff(editor, &KXDrawSeriesReceiver::setGroup_id, me->m_groupID.toLongLong());
            me->m_isRefresh = true;
            me->navigationController()->pushViewController(editor, true);
        };
        if (Settings::getDIYMergeStatus()) {
            open();
            return;
        }
        KXResManager::sharedInstance()->importDIYDataWithCompletion([open](std::optional<KXError> error) {
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            open();
        });
    });
    KXPopupView* popup = KXPopupView::initWithBigSizeButtons({existing, fresh});
    popup->popup();
}

void KXMyGroupViewController::onSort() {
    if (m_comics.isEmpty() || !navigationController())
        return;
    KXUtil::clickEvent(QStringLiteral("UM_G_SER_RANKTAP"));
    auto* sort = new GroupTableViewController();
    sort->setGroupID(m_groupID);
    sort->setType(GroupTableViewController::kSortMode);
    navigationController()->pushViewController(sort, true);
}

void KXMyGroupViewController::onSelected() {
    if (m_comics.isEmpty())
        return;
    closeOpeningCell();
    if (!m_editingMode) {
        KXUtil::clickEvent(QStringLiteral("UM_G_SER_SELECTED"));
        m_editingMode = true;
        m_selectedRows.clear();
    } else if (!m_selectedRows.isEmpty()) {
        KXUtil::clickEvent(QStringLiteral("UM_G_SER_DELETE"));
        removeSelectedComicsFromGroup();
    } else {
        m_editingMode = false;
    }
    updateSelectedButton();
    updateCells();
}

void KXMyGroupViewController::removeSelectedComicsFromGroup() {
    if (m_removing)
        return;
    // This removal's comics only: whatever an earlier removal chose is gone with it.
    QList<std::shared_ptr<KXComic>> removed;
    QStringList ids;
    for (int row : m_selectedRows)
        if (row >= 0 && row < m_comics.size()) {
            removed.append(m_comics.at(row));
            if (m_comics.at(row)->comic_idValue() > 0)
                ids.append(QString::number(m_comics.at(row)->comic_idValue()));
        }
    m_selectedRows.clear();
    if (ids.isEmpty()) {
        updateSelectedButton();
        updateCells();
        return;
    }
    m_removing = true;
    KXAPI::addToGroup(
        {QStringLiteral("group_id"), QStringLiteral("ids")},
        {{QStringLiteral("group_id"), QStringLiteral("0")},
         {QStringLiteral("ids"), ids.join(QLatin1Char(','))}},
        [this, removed](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
            m_removing = false;
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                updateSelectedButton();
                updateCells();
                return;
            }
            QVariantList numbers;
            for (const auto& comic : removed)
                numbers.append(comic->comic_idValue());
            KXSeriesStore::detachComics(numbers, KXCoreDataController::mainContext());
            if (m_group) {
                m_group->setCountValue(qMax<qint64>(0, m_group->countValue() - removed.size()));
                KXError saveError;
                if (auto context = m_group->managedObjectContext())
                    context->save(&saveError);
            }
            m_editingMode = false;
            m_repairDone = false;
            fetchComicDataLocal(false);
            // The remaining comics take the server's numbers.
            loadGroupMenuList();
            JSUserProfile::updateComicGroupCountFromNet();
            NotificationCenter::defaultCenter().post(KXSeriesNotification::DeleteFromGroup);
        },
        this);
}

void KXMyGroupViewController::onButtonOne(Button* button) {
    closeOpeningCell();
    if (!button || m_removing)
        return;
    m_selectedRows = {button->tag()};
    removeSelectedComicsFromGroup();
}

void KXMyGroupViewController::onButtonTwo(Button* button) {
    closeOpeningCell();
    if (!button)
        return;
    const int row = button->tag();
    if (Settings::getDIYMergeStatus()) {
        openComic(row, true);
        return;
    }
    QPointer<KXMyGroupViewController> self(this);
    KXResManager::sharedInstance()->importDIYDataWithCompletion([self, row](std::optional<KXError> error) {
        if (!self)
            return;
        if (error) {
            KXUtil::showAlertToastWithMessage(error->localizedDescription);
            return;
        }
        self->openComic(row, true);
    });
}

void KXMyGroupViewController::cellDidOpen(KXComicCell* cell) {
    if (m_openingCell && m_openingCell != cell)
        m_openingCell->closeCellWithAnimated(true);
    m_openingCell = cell;
}

void KXMyGroupViewController::cellDidClose(KXComicCell* cell) {
    if (m_openingCell == cell)
        m_openingCell = nullptr;
}

// ---- the series' own actions
// -------------------------------------------------------------------------------

void KXMyGroupViewController::onContribute() {
    KXUtil::clickEvent(QStringLiteral("UM_G_SER_TAPGOMAIN"));
    KXAPI::contributeGroupwithParameter(
        {{QStringLiteral("group_id"), m_groupID}}, {QStringLiteral("group_id")},
        [this](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            if (m_group)
                m_group->setStatusValue(2);
            m_table->reloadRowsAtIndexPaths({IndexPath{0, 0}});
            NotificationCenter::defaultCenter().post(KXSeriesNotification::UpdateGroup);
        },
        this);
}

void KXMyGroupViewController::updateGroupName() {
    auto* alert = new AlertController(KXLocalizedString("Edit Group Name"), QString());
    alert->setObjectName(QStringLiteral("renameAlert"));
    alert->addTextField(
        [](QLineEdit* field) { field->setPlaceholderText(KXLocalizedString("Type Group Name")); });
    QPointer<KXMyGroupViewController> self(this);
    QPointer<AlertController> shown(alert);
    alert->addAction({KXLocalizedString("Cancel"), AlertAction::Style::Cancel, {}});
    alert->addAction(
        {KXLocalizedString("OK"), AlertAction::Style::Default, [self, shown](const AlertAction&) {
             if (self && shown && !shown->textFields().isEmpty())
                 self->renameGroup(shown->textFields().first()->text());
         }});
    presentViewController(alert, true);
}

void KXMyGroupViewController::renameGroup(const QString& typed) {
    if (!m_group)
        return;
    const QString name = KXSeriesRules::cleanUserText(typed);
    if (name.isEmpty()) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString("Type something please."));
        return;
    }
    editGroup(name, m_group->title_image(), [this, name] {
        m_group->setName(name);
        setTitle(name);
    });
}

void KXMyGroupViewController::editGroup(const QString& name, const QString& titleImage,
                                        std::function<void()> succeeded) {
    if (!m_group)
        return;
    QVariantMap parameters{{QStringLiteral("id"), m_group->group_idValue()},
                           {QStringLiteral("name"), name},
                           {QStringLiteral("title_image"), titleImage}};
    KXAPI::groupOperation(
        QStringLiteral("?m=Api&c=Comic&a=group_edit"), parameters,
        [this, succeeded](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>,
                          std::optional<KXError> error) {
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            // The series takes the new values only once the server has them.
            succeeded();
            KXError saveError;
            if (auto context = m_group->managedObjectContext())
                context->save(&saveError);
            m_table->reloadRowsAtIndexPaths({IndexPath{0, 0}});
            NotificationCenter::defaultCenter().post(KXSeriesNotification::UpdateGroup);
        },
        this);
}

void KXMyGroupViewController::updateGroupCover() {
    m_picker->showSourceSheet();
}

void KXMyGroupViewController::uploadCover(const QByteArray& jpeg, const QString& fileName) {
    KXUtil::showTostWithMessage(KXLocalizedString("Please wait ..."));
    QPointer<KXMyGroupViewController> self(this);
    KXUploadManager::uploadGroupTitleImageData(
        jpeg, fileName, [self](const QJsonObject& reply, std::optional<KXError> error) {
            if (!self || !self->m_group)
                return;
            const QString key = reply.value(QStringLiteral("key")).toString();
            if (error || key.isEmpty()) {
                KXUtil::showAlertToastWithMessage(KXLocalizedString("Upload failed, please try again!"));
                return;
            }
            self->editGroup(self->m_group->name(), key, [self, key] {
                self->m_group->setTitle_image(key);
                KXUtil::showTostWithMessage(KXLocalizedString("Upload successfull!"));
            });
        });
}
