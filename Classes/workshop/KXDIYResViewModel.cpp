/*
 * Builds the classic character part menu: m_type chooses the tab list, and the current tab plus
 * the sex choose the segment list. Each segment gets a KXLocalResDataSource grid, built on first
 * request and cached by segment key in m_dataSources, with a browse page cached beside it in
 * m_pages. Grids are filled from the material library's packages for the part's category, merged
 * so that all base_addon packages share one leading entry, then filtered by category, sex code and
 * front/back pairing. The model is every grid's delegate: Clear edits the character model, Back
 * returns a grid to its package list, a package tap fills the grid with that package's resources,
 * and turn-around keys pass a direction to the fitting code.
 */
#include "workshop/KXDIYResViewModel.h"
#include "workshop/KXResPageAdapters.h"

#include "core/KXLog.h"
#include "core/Localization.h"
#include "materials/KXResManager.h"
#include "store/KXCategory.h"
#include "store/KXCoreDataController.h"
#include "store/KXPackage.h"
#include "store/KXRes.h"
#include "store/KXResatom.h"
#include "store/NSManagedObjectFinder.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// The body category: its own packages make the body grid.
constexpr qint64 kBodyCategoryId = 18;
// Db_id of the default face atom; face_id falls back to it and faceData fetches it.
constexpr qint64 kDefaultFaceId = 32;

// Type 1 puts the body tab first; every other type value, not only 0, gets the three-tab builder
// list.
QStringList diyTabKeys(qint64 type) {
    if (type == 1)
        return {QStringLiteral("bodies"), QStringLiteral("clothes"), QStringLiteral("head"),
                QStringLiteral("hands")};
    return {QStringLiteral("head"), QStringLiteral("clothes"), QStringLiteral("hands")};
}

// An unknown tab yields no segments, so numberOfData returns 0 and every index lookup returns
// null; the male clothes list leaves out skirts.
QStringList diySegmentKeys(const QString& tab, const QString& sex) {
    if (tab == QLatin1String("head"))
        return {"hairs",  "facialsets", "eyebrows", "eyes",       "noses",
                "mouses", "features",   "faces",    "accessories"};
    if (tab == QLatin1String("clothes")) {
        if (sex == QLatin1String("m"))
            return {"dresses", "tops", "pants", "hairsets", "socks", "shoes"};
        return {"dresses", "tops", "skirts", "pants", "hairsets", "socks", "shoes"};
    }
    if (tab == QLatin1String("hands"))
        return {"hands"};
    if (tab == QLatin1String("bodies"))
        return {"bodies", "turn_around"};
    return {};
}

// The bodies segment is titled as actions, matching tabTitles; every other key is localized as it
// stands.
QString diySegmentTitle(const QString& key) {
    if (key == QLatin1String("bodies"))
        return KXLocalizedString("actions");
    if (key == QLatin1String("turn_around"))
        return KXLocalizedString("turn around");
    return KXLocalizedString(key);
}

// Gives the selected-state icon names by appending _s, e.g. head becomes head_s.
QStringList selectedNames(const QStringList& names) {
    QStringList out;
    for (const QString& name : names)
        out.append(name + QStringLiteral("_s"));
    return out;
}

// Turns a missing atom into nullopt, so the default-part getters report an absent row instead of
// calling through null.
std::optional<QVariantMap> atomDictionary(const std::shared_ptr<KXResatom>& atom) {
    if (!atom)
        return std::nullopt;
    return atom->toDictionary();
}

} // namespace

// Any sex other than m, empty included, normalizes to f, so m_sex is always m or f for the regex
// and the id choices below.
KXDIYResViewModel::KXDIYResViewModel(const QString& sex, QObject* parent)
    : KXResViewModel(parent), m_sex(sex == QLatin1String("m") ? QStringLiteral("m") : QStringLiteral("f")) {}

// A null entity yields a female model with no character; otherwise the character's gender sets the
// sex and the entity is kept for body_id and Clear.
KXDIYResViewModel* KXDIYResViewModel::initWithCharacterEntity(const KXCharacterEntityPtr& entity,
                                                              QObject* parent) {
    auto* model = new KXDIYResViewModel(entity ? entity->model().gender : QString(), parent);
    model->m_character = entity;
    return model;
}

KXDIYResViewModel::~KXDIYResViewModel() {
    KXLog("KXDIYResViewModel dealloc");
}

// Clearing the tab key makes tabKey fall back to the first tab of the new type's list; grids and
// pages already cached by segment key are kept.
void KXDIYResViewModel::setType(qint64 type) {
    m_type = type;
    m_tabKey.clear();
}

ManagedObjectContextPtr KXDIYResViewModel::managedObjectContext() const {
    return KXCoreDataController::mainContext();
}

// ---- tabs ----

QStringList KXDIYResViewModel::tabInfo() const {
    return diyTabKeys(m_type);
}

// Mirrors diySegmentTitle: the bodies tab is titled actions.
QStringList KXDIYResViewModel::tabTitles() {
    QStringList titles;
    for (const QString& key : tabInfo())
        titles.append(key == QLatin1String("bodies") ? KXLocalizedString("actions") : KXLocalizedString(key));
    return titles;
}

QStringList KXDIYResViewModel::tabSelectedIcons() {
    return selectedNames(tabIcons());
}

// Picks the first tab lazily when none is chosen; diyTabKeys never returns an empty list, so the
// result is never empty.
QString KXDIYResViewModel::tabKey() {
    if (m_tabKey.isEmpty() && !tabInfo().isEmpty())
        m_tabKey = tabInfo().constFirst();
    return m_tabKey;
}

// An out-of-range index is ignored and the current tab stays.
void KXDIYResViewModel::selectTab(int index) {
    const QStringList tabs = tabInfo();
    if (index < 0 || index >= tabs.size())
        return;
    m_tabKey = tabs.at(index);
}

// ---- segments ----

QStringList KXDIYResViewModel::segmentInfo() {
    // Goes through tabKey rather than m_tabKey so the first tab is chosen on first use.
    return diySegmentKeys(tabKey(), m_sex);
}

QStringList KXDIYResViewModel::segmentSelectedIcons() {
    return selectedNames(segmentIcons());
}

QStringList KXDIYResViewModel::segmentTitles() {
    QStringList titles;
    for (const QString& key : segmentInfo())
        titles.append(diySegmentTitle(key));
    return titles;
}

// One page per segment key of the current tab, e.g. 7 for the female clothes tab and 6 for the
// male one.
int KXDIYResViewModel::numberOfData() {
    return int(segmentInfo().size());
}

// Grids are cached by segment key, so leaving a tab and coming back reuses the same grid with its
// opened package. Turn-around gets the direction grid, bodies the body-category grid, and any
// other key the generic part grid.
KXLocalResDataSource* KXDIYResViewModel::dataSourceAtIndex(int index) {
    const QStringList segments = segmentInfo();
    if (index < 0 || index >= segments.size())
        return nullptr;
    const QString key = segments.at(index);
    auto grid = m_dataSources.value(key);
    if (!grid) {
        std::unique_ptr<KXLocalResDataSource> made;
        if (key == KXResFunctionKey::kTurnAround)
            made = generateDirectionDataSource();
        else if (key == QLatin1String("bodies"))
            made = generateBodyDataSourceWith(KXPartData::partDataWithKey(QStringLiteral("bodies")));
        else
            made = generateDataSourceWith(KXPartData::partDataWithKey(key));
        grid = std::shared_ptr<KXLocalResDataSource>(std::move(made));
        m_dataSources.insert(key, grid);
    }
    // The delegate is set on every return, not only on creation, so each grid handed out reports
    // its taps to this model.
    grid->setDelegate(this);
    return grid.get();
}

// On a cache miss dataSourceAtIndex runs first so the grid is in m_dataSources before the adapter
// wraps it. m_pages holds QPointer, so a page destroyed elsewhere reads as null here and is
// rebuilt.
KXResBrowsePageData* KXDIYResViewModel::pageDataAtIndex(int index) {
    const QStringList segments = segmentInfo();
    if (index < 0 || index >= segments.size())
        return nullptr;
    const QString key = segments.at(index);
    if (KXResBrowsePageData* page = m_pages.value(key))
        return page;
    dataSourceAtIndex(index);
    KXResBrowsePageData* page = KXResPageAdapters::classicPage(this, m_dataSources.value(key));
    m_pages.insert(key, page);
    return page;
}

// ---- default parts and worn ids ----

std::shared_ptr<KXResatom> KXDIYResViewModel::partResatomWith(qint64 dbId) const {
    // Fetches KXResatom rows in the main context whose db_id equals dbId and takes the first; a
    // null result gives no atom.
    const auto rows = NSManagedObjectFinder::fetchObjectsWithEqualPredicateParametes(
        {{QStringLiteral("db_id"), dbId}}, {}, managedObjectContext(), KXResatom::entityName());
    if (!rows)
        return nullptr;
    return std::dynamic_pointer_cast<KXResatom>(rows->constFirst());
}

std::optional<QVariantMap> KXDIYResViewModel::partDataWith(qint64 dbId) const {
    return atomDictionary(partResatomWith(dbId));
}

// Default body atom chosen by sex: db_id 1 for male, 2 for female.
std::optional<QVariantMap> KXDIYResViewModel::bodyData() const {
    return partDataWith(m_sex == QLatin1String("m") ? 1 : 2);
}

std::optional<QVariantMap> KXDIYResViewModel::faceData() const {
    return partDataWith(kDefaultFaceId);
}

// Default hand atom chosen by sex: db_id 2409 for male, 2412 for female.
std::optional<QVariantMap> KXDIYResViewModel::handData() const {
    return partDataWith(m_sex == QLatin1String("m") ? 2409 : 2412);
}

// Read from the character's worn bodies entity and cached; setBody_id overrides it. With no
// character or no bodies entity it returns 0 and, since m_bodyId stays empty, tries again on the
// next call.
qint64 KXDIYResViewModel::body_id() {
    if (!m_bodyId && m_character) {
        const auto it = m_character->model().entities.constFind(QStringLiteral("bodies"));
        if (it != m_character->model().entities.cend())
            m_bodyId = it->record.value(QLatin1String("db_id")).toVariant().toLongLong();
    }
    return m_bodyId.value_or(0);
}

// Unlike body_id this never reads the character; it is kDefaultFaceId unless setFace_id set a
// value.
qint64 KXDIYResViewModel::face_id() {
    if (!m_faceId)
        m_faceId = kDefaultFaceId;
    return *m_faceId;
}

// ---- lists ----

QList<KXPackageEntry> KXDIYResViewModel::mergeBasePackage(const QList<std::shared_ptr<KXPackage>>& packages) {
    // Null packages are dropped. A package whose name contains base_addon joins the group whatever
    // its hide value; every other package is kept only when hide is 0.
    QList<std::shared_ptr<KXPackage>> base;
    QList<KXPackageEntry> rest;
    for (const auto& package : packages) {
        if (!package)
            continue;
        if (package->name().contains(QLatin1String("base_addon")))
            base.append(package);
        else if (package->hide().toLongLong() == 0)
            rest.append(KXPackageEntry{package, {}});
    }
    // The group becomes one leading entry with no package, e.g. A(base_addon), B, C(base_addon)
    // give [group{A,C}, B].
    if (!base.isEmpty())
        rest.prepend(KXPackageEntry{nullptr, base});
    return rest;
}

QList<std::shared_ptr<KXRes>> KXDIYResViewModel::filterWithPredicate(const KXPackage& package,
                                                                     const KXPartData& part) const {
    // A resource passes when its category is one of the part's categories and, for a sex-sensitive
    // part, its whole code matches the pattern built from m_sex.
    const QList<qint64> categories = part.categoriesForThisPart();
    // The whole code must match: letters and digits, then the sex field ("t" or the character's own).
    const QRegularExpression sexCode(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9]*_(t|%1)_[A-Za-z0-9_]*").arg(m_sex)));
    QList<std::shared_ptr<KXRes>> out;
    for (const auto& res : package.reses()) {
        if (!res || !categories.contains(res->category_idValue()))
            continue;
        // For a male model, codes h01_m_2 and h01_t_2 pass and h01_f_2 fails.
        if (part.isSexSensitive() && !sexCode.match(res->code()).hasMatch())
            continue;
        out.append(res);
    }
    return out;
}

QList<std::shared_ptr<KXRes>> KXDIYResViewModel::filterPackageResources(const KXPackage& package,
                                                                        const KXPartData& part) const {
    // A part that is not dual keeps the filtered list as it is.
    QList<std::shared_ptr<KXRes>> filtered = filterWithPredicate(package, part);
    if (!part.isDualResAtom())
        return filtered;
    // A front and a back picture make one cell: the first of each pair stays.
    static const QRegularExpression side(QStringLiteral("(b|f)_"));
    QSet<QString> seen;
    QList<std::shared_ptr<KXRes>> out;
    for (const auto& res : filtered) {
        // The pairing key replaces each b_ or f_ with _, so x_b_1 and x_f_1 both become x__1 and
        // only the first of them in list order stays.
        const QString pairing = QString(res->code()).replace(side, QStringLiteral("_"));
        if (seen.contains(pairing))
            continue;
        seen.insert(pairing);
        out.append(res);
    }
    return out;
}

QList<std::shared_ptr<KXRes>>
KXDIYResViewModel::filterBasePackageResource(const QList<std::shared_ptr<KXPackage>>& group,
                                             const KXPartData& part) const {
    // A resource found in several packages of the group appears once, in first-seen order;
    // contains compares shared pointers, so sameness is by object.
    QList<std::shared_ptr<KXRes>> out;
    for (const auto& package : group) {
        if (!package)
            continue;
        for (const auto& res : filterPackageResources(*package, part))
            if (!out.contains(res))
                out.append(res);
    }
    return out;
}

QList<std::shared_ptr<KXRes>> KXDIYResViewModel::filterEntry(const KXPackageEntry& entry,
                                                             const KXPartData& part) const {
    // A base group entry unions its packages' resources; any other entry filters its own package.
    return entry.isBaseGroup() ? filterBasePackageResource(entry.baseGroup, part)
                               : filterPackageResources(*entry.package, part);
}

std::unique_ptr<KXLocalResDataSource>
KXDIYResViewModel::generateDataSourceWith(const KXPartData& part) const {
    // Default-component parts get no Clear function, and a part without a category leaves the grid
    // empty. With exactly one merged entry the grid opens it at once, so the user never sees a
    // one-item package list.
    auto grid = std::make_unique<KXLocalResDataSource>();
    grid->partData = part;
    if (!part.isDefaultComponents())
        grid->functionsData = {KXResFunctionKey::kClear};
    if (const auto category = part.categoryID()) {
        grid->packagesData =
            mergeBasePackage(KXResManager::getPackagesById(*category, managedObjectContext()));
        if (grid->packagesData.size() == 1)
            grid->resourcesData = filterEntry(grid->packagesData.constFirst(), part);
    }
    return grid;
}

std::unique_ptr<KXLocalResDataSource>
KXDIYResViewModel::generateBodyDataSourceWith(const KXPartData& part) const {
    // Unlike the generic grid, packages come from the body category itself, there is never a Clear
    // function, and a missing category leaves an empty grid.
    auto grid = std::make_unique<KXLocalResDataSource>();
    grid->partData = part;
    const auto category = KXResManager::getCategoryById(kBodyCategoryId, managedObjectContext());
    if (!category)
        return grid;
    grid->packagesData = mergeBasePackage(category->packages());
    if (grid->packagesData.size() == 1)
        grid->resourcesData = filterEntry(grid->packagesData.constFirst(), part);
    return grid;
}

// ---- taps on functions and packages ----

void KXDIYResViewModel::dataSourceDidSelectFunction(KXLocalResDataSource* source, const QString& key,
                                                    const KXPartData& part) {
    // Clear drops the part from the worn entities and from the original set within one changeModel
    // edit; with no character it does nothing.
    if (key == KXResFunctionKey::kClear) {
        if (m_character)
            m_character->changeModel([&part](KXCharacterModel& model) {
                model.cleanEntityByPartName(part.partName());
                model.removeEntitiesFromOriginalByPart(part);
            });
        return;
    }
    // Back drops the opened resources so the grid shows its package list again, restores the
    // function row generateDataSourceWith gives, and announces the change.
    if (key == KXResFunctionKey::kBack) {
        if (!source)
            return;
        source->resourcesData.reset();
        source->functionsData =
            part.isDefaultComponents() ? QStringList() : QStringList{KXResFunctionKey::kClear};
        sendBrowseUpdate();
        return;
    }
    // Turn-around keys end in a digit giving the direction; for a female model 1 becomes 2 before
    // the body atom is chosen with no atom passed in.
    if (key.contains(KXResFunctionKey::kTurnAround)) {
        qint64 direction = key.right(1).toLongLong();
        if (direction == 1 && m_sex == QLatin1String("f"))
            direction = 2;
        selectCharacterResourcesForBodyAndTurnAround(nullptr, direction);
    }
}

void KXDIYResViewModel::dataSourceDidSelectPackageData(KXLocalResDataSource* source,
                                                       const KXPackageEntry& entry, const KXPartData& part) {
    // Only a real package or a non-empty base group opens and shows Back and Clear, but the browse
    // update is sent for every tap.
    if (source && (entry.package || !entry.baseGroup.isEmpty())) {
        source->resourcesData = filterEntry(entry, part);
        source->functionsData = {KXResFunctionKey::kBack, KXResFunctionKey::kClear};
    }
    sendBrowseUpdate();
}
