/*
 * Drives the beauty menu from a fixed table of action, clothes and head tabs, each with its own
 * segments. Segment keys tie the parts together: the action key gives the single pose source, and
 * every other key gives a package source that is created once, stored in m_sources and mapped to a
 * server category. The model is the sources' delegate and applies chosen records to the character
 * with spdiy_replaceResInfos. NEW flags are fetched per gender into a shared status manager and
 * cleared locally when a tab or segment is opened.
 */
#include "workshop/KXSPDIYResViewModel.h"
#include "workshop/KXResPageAdapters.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "document/KXCharacterSex.h"
#include "store/JSSPDIYResInfo.h"
#include "ui/NavigationController.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

namespace {

// The selected icon is the icon name with "_s" appended. info is the key the rest of the model
// dispatches on.
KXResMenuConfig spdiyMenu(const char* title, const char* icon, const char* info) {
    return KXResMenuConfig{KXLocalizedString(title),
                           QString::fromLatin1(icon),
                           QString::fromLatin1(icon) + QStringLiteral("_s"),
                           QString::fromLatin1(info),
                           {}};
}

// Unknown keys give an empty event name.
QString spdiyTabEvent(const QString& key) {
    if (key == QLatin1String("head"))
        return QStringLiteral("UM_C_SPDIY_TAB_HEAD");
    if (key == QLatin1String("clothes"))
        return QStringLiteral("UM_C_SPDIY_TAB_CLOTH");
    if (key == QLatin1String("action"))
        return QStringLiteral("UM_C_SPDIY_TAB_ACTION");
    return QString();
}

} // namespace

const QList<KXResMenuConfig>& KXSPDIYResMenuGenerater::tabList() {
    // Built on the first call only. The action tab has one segment, clothes has one (key bodies),
    // and head has three.
    static const QList<KXResMenuConfig> tabs = [] {
        KXResMenuConfig action = spdiyMenu("actions", "sp_action", "action");
        action.menuList.append(spdiyMenu("actions", "sp_action", "action"));
        KXResMenuConfig clothes = spdiyMenu("clothes", "sp_clothes", "clothes");
        clothes.menuList.append(spdiyMenu("dresses", "sp_suit", "bodies"));
        KXResMenuConfig head = spdiyMenu("head", "faces", "head");
        head.menuList.append(spdiyMenu("hairs", "hairs", "hairs"));
        head.menuList.append(spdiyMenu("facialsets", "facialsets", "facialsets"));
        head.menuList.append(spdiyMenu("faces", "faces", "faces"));
        return QList<KXResMenuConfig>{action, clothes, head};
    }();
    return tabs;
}

// ---- status manager ----

KXSPDIYMenuStatusManager& KXSPDIYMenuStatusManager::sharedInstance() {
    // A function-local static, so every view model shares one set of flags.
    static KXSPDIYMenuStatusManager manager;
    return manager;
}

std::optional<int> KXSPDIYMenuStatusManager::categoryOfMenuKey(const QString& key) {
    // bodies and clothes both map to 4, so the clothes tab and its segment share a flag. head has
    // its own 5, and action has none, so it never shows NEW.
    static const QHash<QString, int> map{{"hairs", 1},  {"faces", 2},   {"facialsets", 3},
                                         {"bodies", 4}, {"clothes", 4}, {"head", 5}};
    const auto it = map.constFind(key);
    return it == map.cend() ? std::nullopt : std::optional<int>(*it);
}

bool KXSPDIYMenuStatusManager::newStatusForKey(const QString& key) const {
    const auto category = categoryOfMenuKey(key);
    // Only the value 1 counts; an unknown key or a missing category is not new.
    return category && m_flags.value(*category, 0) == 1;
}

void KXSPDIYMenuStatusManager::resetNewStatusForKey(const QString& key) {
    // Unknown keys such as action change nothing. The flag is cleared only locally.
    if (const auto category = categoryOfMenuKey(key))
        m_flags.insert(*category, 0);
}

// ---- view model ----

KXSPDIYResViewModel::KXSPDIYResViewModel(const KXCharacterEntityPtr& character, QObject* parent)
    : KXResViewModel(parent), m_character(character) {
    updateCategoriesStatus();
}

qint64 KXSPDIYResViewModel::categoryOfKey(const QString& key) {
    if (key == QLatin1String("hairs"))
        return 1;
    if (key == QLatin1String("faces"))
        return 2;
    if (key == QLatin1String("facialsets"))
        return 3;
    // Every other key, bodies included, is clothes. The action key does not reach here because
    // dataSourceAtIndex routes it to the pose source.
    return 4;
}

// Inverse of categoryOfKey for 1 to 4. Any other category gives an empty key, which finds no
// source in m_sources.
QString KXSPDIYResViewModel::keyForCategory(qint64 category) {
    switch (category) {
    case 1:
        return QStringLiteral("hairs");
    case 2:
        return QStringLiteral("faces");
    case 3:
        return QStringLiteral("facialsets");
    case 4:
        return QStringLiteral("bodies");
    default:
        return QString();
    }
}

qint64 KXSPDIYResViewModel::genderOfCharacter() const {
    // Without a character the gender is 0.
    return m_character ? KXCharacterSex::beautyGender(m_character->model().gender) : 0;
}

QStringList KXSPDIYResViewModel::tabTitles() {
    QStringList out;
    for (const auto& tab : tabs())
        out.append(tab.title);
    return out;
}

QStringList KXSPDIYResViewModel::tabIcons() {
    QStringList out;
    for (const auto& tab : tabs())
        out.append(tab.icon);
    return out;
}

QStringList KXSPDIYResViewModel::tabSelectedIcons() {
    QStringList out;
    for (const auto& tab : tabs())
        out.append(tab.selectedIcon);
    return out;
}

QStringList KXSPDIYResViewModel::tabInfo() const {
    QStringList out;
    for (const auto& tab : tabs())
        out.append(tab.info);
    return out;
}

void KXSPDIYResViewModel::selectTab(int index) {
    if (index < 0 || index >= tabs().size())
        return;
    m_selectedIndex = index;
    // A newly selected tab always starts at its first segment.
    m_segment = 0;
    const QString key = tabs().at(index).info;
    // Opening a tab clears its NEW flag, for example category 5 for head.
    KXSPDIYMenuStatusManager::sharedInstance().resetNewStatusForKey(key);
    KXUtil::clickEvent(spdiyTabEvent(key));
}

bool KXSPDIYResViewModel::tabNewStatusAtIndex(int index) {
    return index >= 0 && index < tabs().size() &&
           KXSPDIYMenuStatusManager::sharedInstance().newStatusForKey(tabs().at(index).info);
}

QList<KXResMenuConfig> KXSPDIYResViewModel::segments() const {
    // value() returns an empty config, and so no segments, for an out-of-range tab index.
    return tabs().value(m_selectedIndex).menuList;
}

QStringList KXSPDIYResViewModel::segmentTitles() {
    QStringList out;
    for (const auto& s : segments())
        out.append(s.title);
    return out;
}

QStringList KXSPDIYResViewModel::segmentIcons() {
    QStringList out;
    for (const auto& s : segments())
        out.append(s.icon);
    return out;
}

QStringList KXSPDIYResViewModel::segmentSelectedIcons() const {
    QStringList out;
    for (const auto& s : segments())
        out.append(s.selectedIcon);
    return out;
}

QStringList KXSPDIYResViewModel::segmentInfo() {
    QStringList out;
    for (const auto& s : segments())
        out.append(s.info);
    return out;
}

bool KXSPDIYResViewModel::segmentNewStatusAtIndex(int index) {
    const QStringList keys = segmentInfo();
    return index >= 0 && index < keys.size() &&
           KXSPDIYMenuStatusManager::sharedInstance().newStatusForKey(keys.at(index));
}

void KXSPDIYResViewModel::didSelectedSegment(int index) {
    // m_segment is stored even when it is out of range; spdiyShopViewWillDisappear checks it
    // before use.
    m_segment = index;
    const QStringList keys = segmentInfo();
    if (index >= 0 && index < keys.size())
        KXSPDIYMenuStatusManager::sharedInstance().resetNewStatusForKey(keys.at(index));
}

KXSPDIYActionResDataSource* KXSPDIYResViewModel::resDataSource() {
    if (!m_poses) {
        // There is one pose source per model. It is created lazily with the clothes the character
        // wears at that moment, and dataSourceDidSelectResData moves it to newly chosen clothes.
        m_poses = new KXSPDIYActionResDataSource(this);
        m_poses->clothResID = m_character ? m_character->model().resClothId() : 0;
    }
    return m_poses;
}

KXSPDIYSourceBase* KXSPDIYResViewModel::dataSourceAtIndex(int index) {
    const QStringList keys = segmentInfo();
    if (index < 0 || index >= keys.size())
        return nullptr;
    const QString key = keys.at(index);
    KXSPDIYSourceBase* source = nullptr;
    if (key == QLatin1String("action")) {
        source = resDataSource();
    } else {
        // Package sources are cached per segment key, so returning to a segment keeps its loaded
        // packages and scroll offset.
        KXSPDIYPackagesDataSource* packages = m_sources.value(key);
        if (!packages) {
            packages = new KXSPDIYPackagesDataSource(this);
            packages->functionsData = {KXSPDIYPackagesDataSource::kButtonAdd};
            packages->gender = genderOfCharacter();
            packages->type = categoryOfKey(key);
            packages->needToUpdate = true;
            m_sources.insert(key, packages);
        }
        source = packages;
    }
    // The delegate is set and prepareData is called on every lookup, so a source that became
    // stale, or whose clothes changed, fetches when shown again.
    source->setDelegate(this);
    source->prepareData();
    return source;
}

KXResBrowsePageData* KXSPDIYResViewModel::pageDataAtIndex(int index) {
    KXSPDIYSourceBase* source = dataSourceAtIndex(index);
    if (!source)
        return nullptr;
    // Pages are cached per source, and sources are cached per key, so each segment gets one page.
    if (KXResBrowsePageData* page = m_pages.value(source))
        return page;
    KXResBrowsePageData* page = KXResPageAdapters::beautyPage(this, source);
    m_pages.insert(source, page);
    return page;
}

void KXSPDIYResViewModel::updateCategoriesStatus() {
    QPointer<KXSPDIYResViewModel> self(this);
    KXAPI::getSPDIYNewTagWithGender(
        genderOfCharacter(),
        [self](QMap<int, QVariant> tags, std::optional<KXError> error) {
            // On error the flags already held stay as they are.
            if (!self || error)
                return;
            QMap<int, qint64> flags;
            for (auto it = tags.cbegin(); it != tags.cend(); ++it)
                flags.insert(it.key(), it.value().toLongLong());
            KXSPDIYMenuStatusManager::sharedInstance().updateWithStatusDict(flags);
            // The status delegate is optional and is checked with dynamic_cast.
            if (auto* d = dynamic_cast<KXSPDIYMenuStatusUpdateProtocol*>(self->m_statusDelegate.data()))
                d->spdiyMenuStatusDidUpdate();
        },
        this);
}

void KXSPDIYResViewModel::dataSourceDidSelectFunction(QObject*, const QString& key, qint64) {
    // Only the add key is handled; other function keys do nothing.
    if (key != KXSPDIYPackagesDataSource::kButtonAdd)
        return;
    KXUtil::clickEvent(QStringLiteral("UM_C_SPDIY_TO_SHOP"));
    jumpToSPDIYShop();
}

void KXSPDIYResViewModel::dataSourceDidSelectResData(QObject*, const KXSPDIYRecords& records,
                                                     qint64 category) {
    KXUtil::clickEvent(QStringLiteral("UM_C_USE_SPDIY_RES"));
    // The pose page follows the new clothes the next time it shows, whatever the exchange does.
    if (category == 4 && !records.isEmpty() && records.first())
        resDataSource()->clothResID = records.first()->res_id.value_or(0);
    if (!m_character)
        return;
    // The callback closes the HUD either way: it hides it, or replaces it with the error message.
    KXProgressHUD::show();
    m_character->spdiy_replaceResInfos(records, [](KXCharacterEntityPtr, std::optional<KXError> error) {
        if (error) {
            KXUtil::clickEvent(QStringLiteral("UM_C_ERROR_NET"));
            KXProgressHUD::showErrorWithMessage(error->localizedDescription);
        } else {
            KXProgressHUD::hide();
        }
    });
}

void KXSPDIYResViewModel::dataSourceDidSelectActionResData(QObject*, const KXSPDIYRecords& records) {
    if (!m_character)
        return;
    // No HUD is opened here, and only errors are reported.
    m_character->spdiy_replaceResInfos(records, [](KXCharacterEntityPtr, std::optional<KXError> error) {
        if (error) {
            KXUtil::clickEvent(QStringLiteral("UM_C_ERROR_NET"));
            KXProgressHUD::showErrorWithMessage(error->localizedDescription);
        }
    });
}

void KXSPDIYResViewModel::jumpToSPDIYShop() {
    // Without an owner screen in a navigation stack the shop cannot be pushed, so the tap does
    // nothing.
    if (!m_owner || !m_owner->navigationController())
        return;
    ViewController* shop = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                   KXScreenIds::kSPDIYShopViewController);
    if (!shop)
        return;
    // Both settings are handed to the shop before it is pushed.
    KXScreenHandoff::handOff(shop, &KXClothesShopReceiver::setIsNeedChangeClothesButton, false);
    KXScreenHandoff::handOff(shop, &KXClothesShopReceiver::setSPDIYBeautyShopSex,
                             qint64(KXCharacterSex::beautyShopSex(genderOfCharacter())));
    m_owner->navigationController()->pushViewController(shop, true);
}

void KXSPDIYResViewModel::rebackDelegateForKXSPDIYShopViewControllerWithCategoryIDAndPackageID(
    qint64 categoryId, qint64) {
    // Marks only that category's source stale, so it refetches on its next prepareData. A category
    // with no source yet needs nothing, because a new source starts with needToUpdate true.
    if (KXSPDIYPackagesDataSource* source = m_sources.value(keyForCategory(categoryId)))
        source->needToUpdate = true;
}

void KXSPDIYResViewModel::spdiyShopViewWillDisappear() {
    const QStringList keys = segmentInfo();
    // Only the segment on screen refetches now, and only if it is a package source with
    // needToUpdate set. Other stale sources wait until they are shown.
    if (m_segment >= 0 && m_segment < keys.size() && keys.at(m_segment) != QLatin1String("action"))
        if (KXSPDIYPackagesDataSource* source = m_sources.value(keys.at(m_segment)))
            source->prepareData();
    // The NEW flags are fetched again because they may have changed while the shop was open.
    updateCategoriesStatus();
}
