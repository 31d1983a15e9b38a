/*
 * Serves the create screen's resource panel from one fixed table of tabs and their segments,
 * turned into the title and icon lists the layout helper shows. Each call reaches the canvas
 * afresh through the weakly held scene, its wizard and the wizard's canvas, so every action
 * becomes a no-op once any of these is gone. A picked resource, colour or clear is applied to the
 * canvas by its info key, and the wizard is marked modified. Adding or copying a page first stores
 * the page in edit through the wizard's presave. Material data sources are cached per info key.
 */
#include "editor_screen/KXLocalResViewModel.h"

#include "core/Localization.h"
#include "editor/KXDrawBlockCanvas.h"
#include "editor/KXDrawEntity.h"
#include "editor_panels/KXMaterialDataSource.h"
#include "editor_screen/KXCreateLayoutHelper.h"
#include "editor_screen/KXDrawScene.h"
#include "editor_screen/KXDrawWizard.h"
#include "editor_screen/KXMaterialCameraDataSource.h"
#include "materials/KXResDownloadManager.h"
#include "store/JSCloudPackage.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

#include <QJsonObject>

const QList<KXLocalResViewModel::Tab>& KXLocalResViewModel::tabs() {
    // Each tab holds an info key, a title, an icon, an analytics key and its segments (info,
    // title, icon). CHAR and PROP have no segments. The table is built once and its order sets the
    // tab indices.
    static const QList<Tab> table{
        {"BG",
         KX_TEXT("BG"),
         "C_BG_Tab",
         "UM_C_TAB_BG",
         {{"BG", KX_TEXT("BG"), "C_BGBtn"},
          {"PHOTO", KX_TEXT("PHOTO"), "C_PhotoBtn"},
          {"COLOR", KX_TEXT("COLORS"), "C_BGColorBtn"}}},
        {"CHAR", KX_TEXT("CHAR"), "C_Char_Tab", "UM_C_TAB_CHAR", {}},
        {"PROP", KX_TEXT("PROP"), "C_Prop_Tab", "UM_C_TAB_PROP", {}},
        {"FG",
         KX_TEXT("FG"),
         "C_FG_Tab",
         "UM_C_TAB_FG",
         {{"FG", KX_TEXT("FG"), "C_FGBtn"}, {"EFFECT", KX_TEXT("EFFECT"), "C_SPBtn"}}},
        {"TEXT",
         KX_TEXT("TEXT"),
         "C_Dialog_Tab",
         "UM_C_TAB_TEXT",
         {{"DIALOG", KX_TEXT("DIALOG"), "C_DialogBtn"}, {"FREETEXT", KX_TEXT("FREETEXT"), "C_TextBtn"}}},
        {"CLEAR",
         KX_TEXT("Draw Clear"),
         "C_Tab_Clear",
         "UM_C_TAB_RM",
         {{"CLEAR_BG", KX_TEXT("Draw Clear BG"), "C_BGBtn"},
          {"CLEAR_FG", KX_TEXT("Draw Clear FG"), "C_FGBtn"},
          {"CLEAR_EFFECT", KX_TEXT("Draw Clear Effect"), "C_SPBtn"}}},
    };
    return table;
}

std::shared_ptr<KXDrawWizard> KXLocalResViewModel::drawWizard() const {
    // Returns null when the scene is gone or has no wizard.
    const auto scene = m_drawScene.lock();
    return scene ? scene->drawWizard() : nullptr;
}

std::shared_ptr<KXDrawBlockCanvas> KXLocalResViewModel::blockCanvas() const {
    const auto wizard = drawWizard();
    return wizard ? wizard->getBlockCanvas() : nullptr;
}

QStringList KXLocalResViewModel::tabTitles() const {
    QStringList titles;
    for (const Tab& tab : tabs())
        titles.append(KXLocalizedString(tab.title));
    return titles;
}

QStringList KXLocalResViewModel::tabIcons() const {
    QStringList icons;
    for (const Tab& tab : tabs())
        icons.append(QString::fromLatin1(tab.icon));
    return icons;
}

QStringList KXLocalResViewModel::tabSelectedIcons() const {
    QStringList icons;
    // A selected icon is the plain icon with "_s" appended: "C_BG_Tab" becomes "C_BG_Tab_s".
    for (const Tab& tab : tabs())
        icons.append(QStringLiteral("%1_s").arg(QLatin1String(tab.icon)));
    return icons;
}

QStringList KXLocalResViewModel::tabInfo() const {
    QStringList kinds;
    for (const Tab& tab : tabs())
        kinds.append(QString::fromLatin1(tab.info));
    return kinds;
}

QString KXLocalResViewModel::analyticsKeyAtIndex(qint64 index) const {
    if (index < 0 || index >= tabs().size())
        return {};
    return QString::fromLatin1(tabs().at(index).analytics);
}

void KXLocalResViewModel::selectTab(qint64 index) {
    // An unknown index changes nothing and logs no event.
    if (index < 0 || index >= tabs().size())
        return;
    m_tabKey = QString::fromLatin1(tabs().at(index).info);
    KXUtil::clickEvent(analyticsKeyAtIndex(index));
}

qint64 KXLocalResViewModel::indexOfTabInfo(const QString& info) const {
    // DIALOG and FREETEXT are segments of the TEXT tab, so they map to its index. Other segment
    // keys, such as "CLEAR_BG", give kNotFound.
    if (info == QLatin1String("DIALOG") || info == QLatin1String("FREETEXT"))
        return tabInfo().indexOf(QStringLiteral("TEXT"));
    const qint64 index = tabInfo().indexOf(info);
    return index < 0 ? kNotFound : index;
}

// Returns a pointer into the static table, valid for the life of the program. It is null when no
// tab key matches.
const KXLocalResViewModel::Tab* KXLocalResViewModel::selectedTab() const {
    const QString key = tabKey();
    for (const Tab& tab : tabs()) {
        if (key == QLatin1String(tab.info))
            return &tab;
    }
    return nullptr;
}

QStringList KXLocalResViewModel::segmentTitles() const {
    QStringList list;
    if (const Tab* tab = selectedTab()) {
        for (const Segment& segment : tab->segments)
            list.append(KXLocalizedString(segment.title));
    }
    return list;
}

QStringList KXLocalResViewModel::segmentIcons() const {
    QStringList list;
    if (const Tab* tab = selectedTab()) {
        for (const Segment& segment : tab->segments)
            list.append(QString::fromLatin1(segment.icon));
    }
    return list;
}

QStringList KXLocalResViewModel::segmentSelectedIcons() const {
    QStringList list;
    for (const QString& icon : segmentIcons())
        list.append(icon + QStringLiteral("_s"));
    return list;
}

QStringList KXLocalResViewModel::segmentInfo() const {
    QStringList list;
    if (const Tab* tab = selectedTab()) {
        for (const Segment& segment : tab->segments)
            list.append(QString::fromLatin1(segment.info));
    }
    return list;
}

QList<KXCreateMenuItem> KXLocalResViewModel::menuItems() const {
    const QStringList titles = segmentTitles();
    const QStringList icons = segmentIcons();
    const QStringList selected = segmentSelectedIcons();
    const QStringList kinds = segmentInfo();
    QList<KXCreateMenuItem> items;
    // All four lists come from the same segments, so they have equal lengths and stay
    // index-aligned.
    for (qsizetype i = 0; i < kinds.size(); ++i)
        items.append({titles.at(i), icons.at(i), selected.at(i), kinds.at(i)});
    return items;
}

std::shared_ptr<KXMaterialDataSource> KXLocalResViewModel::dataSourceForInfo(const QString& info) {
    // PHOTO, COLOR and an empty key have no material source. Any other key gets one source,
    // created on first request and reused after that.
    if (info.isEmpty() || info == QLatin1String("PHOTO") || info == QLatin1String("COLOR"))
        return nullptr;
    auto& source = m_dataSourceMap[info];
    if (!source) {
        source = std::make_shared<KXMaterialDataSource>(info);
        source->setDelegate(weak_from_this());
    }
    return source;
}

std::shared_ptr<KXMaterialCameraDataSource> KXLocalResViewModel::cameraDataSource() {
    // Built once. The canvas is looked up at each call through the closure, so it follows the page
    // in edit and is null once the model is gone.
    if (!m_cameraDataSource) {
        m_cameraDataSource = std::make_shared<KXMaterialCameraDataSource>();
        m_cameraDataSource->setPresentVC(m_owerVC);
        std::weak_ptr<KXLocalResViewModel> weakModel = weak_from_this();
        m_cameraDataSource->setBlockCanvas([weakModel]() -> std::shared_ptr<KXDrawBlockCanvas> {
            const auto self = weakModel.lock();
            return self ? self->blockCanvas() : nullptr;
        });
    }
    return m_cameraDataSource;
}

void KXLocalResViewModel::didSelectedDrawEntity(const QVariant& value, const QString& info) {
    const auto canvas = blockCanvas();
    // Needs a valid value and a live canvas. Except for COLOR, the value is read as a map.
    if (!value.isValid() || !canvas)
        return;
    const QJsonObject record = QJsonObject::fromVariantMap(value.toMap());
    const auto is = [&info](const char* kind) { return info == QLatin1String(kind); };
    if (is("BG") || is("FG")) {
        const QString filename = record.value(QStringLiteral("filename")).toString();
        // A BG or FG record without a filename changes nothing, but it still logs the BG event and
        // marks the wizard modified.
        if (!filename.isEmpty()) {
            const QString path = KXResDownloadManager::getExsitImageFullPathBy(filename);
            // The canvas keeps the record wrapped under "entity", next to the image path taken
            // from the download manager.
            const QJsonObject data{{QStringLiteral("entity"), record}};
            if (is("BG")) {
                canvas->setBgImageData(data);
                canvas->setBgImage(path);
            } else {
                canvas->setFgImageData(data);
                canvas->setFgImage(path);
            }
        }
        if (is("BG"))
            KXUtil::clickEvent(QStringLiteral("UM_C_UES_RES_BG"));
    } else if (is("DIALOG") || is("FREETEXT")) {
        // Only data with at least two '|'-separated parts becomes a bubble: "a|b" is added and "a"
        // is skipped.
        if (record.value(QStringLiteral("data")).toString().split(QLatin1Char('|')).size() >= 2)
            canvas->addDrawDialogFromData(record);
    } else if (is("EFFECT")) {
        canvas->setParticleImage(record.value(QStringLiteral("particle")).toString());
        canvas->setParticleType(record.value(QStringLiteral("type")).toString());
    } else if (is("DIYCHAR")) {
        // Characters start at half scale. Props keep the scale from their data.
        if (const auto entity = canvas->addCharacterEntityFromData(record))
            entity->setScale(0.5);
    } else if (is("CHAR")) {
        if (const auto entity = canvas->addDrawEntityFromData(record))
            entity->setScale(0.5);
    } else if (is("PROP")) {
        canvas->addDrawEntityFromData(record);
    } else if (is("COLOR")) {
        // COLOR reads the value itself as a QColor, not the converted map.
        canvas->setBgColor(value.value<QColor>());
    } else {
        // Unknown keys return before the wizard is marked modified.
        return;
    }
    if (const auto wizard = drawWizard())
        wizard->modified();
}

void KXLocalResViewModel::materialColorPickerPanelDidSelectColor(KXMaterialColorPickerPanel*,
                                                                 const QColor& colour) {
    didSelectedDrawEntity(QVariant::fromValue(colour), QStringLiteral("COLOR"));
}

void KXLocalResViewModel::clearCanvasLayer(quint64 layer) {
    const auto canvas = blockCanvas();
    // Layer 0 is the background, 1 the foreground and 2 the particle effect; anything above 2 is
    // ignored. The event and toast arrays are indexed by layer, so their order must match.
    if (!canvas || layer > 2)
        return;
    static const char* const events[] = {"UM_C_RM_BG", "UM_C_RM_FG", "UM_C_RM_SP"};
    static const char* const toasts[] = {"背景已擦除", "前景已擦除", "前景雨已擦除"};
    if (layer == 0) {
        canvas->onBGClearTouched();
    } else if (layer == 1) {
        canvas->clearFg();
    } else {
        canvas->setParticleImage(QString());
        canvas->setParticleType(QString());
    }
    if (const auto wizard = drawWizard())
        wizard->modified();
    KXUtil::clickEvent(QString::fromLatin1(events[layer]));
    KXUtil::showTostWithMessage(KXLocalizedString(toasts[layer]));
}

// Shows the HUD, readies the page for its shot and stores it with presave. If the model or wizard
// is gone afterwards, the HUD is hidden. A reached page limit leaves the wizard's toast, and a
// failure shows an error. Only success calls done, and always with true.
void KXLocalResViewModel::presaveThen(const QString& hudText, std::function<void(bool)> done) {
    const auto wizard = drawWizard();
    if (!wizard)
        return;
    KXProgressHUD::showActivityWithMessage(hudText);
    wizard->prepareForShot();
    std::weak_ptr<KXLocalResViewModel> weakModel = weak_from_this();
    wizard->presave(true, true, [weakModel, done](bool success) {
        const auto self = weakModel.lock();
        const auto wizard = self ? self->drawWizard() : nullptr;
        if (!wizard) {
            KXProgressHUD::hide();
            return;
        }
        // The wizard shows its own page-limit toast.
        if (!wizard->validateBlockCount())
            return;
        if (!success) {
            KXProgressHUD::showErrorWithMessage(
                KXLocalizedString("Our server might be busy. Please try again."));
            return;
        }
        done(true);
    });
}

void KXLocalResViewModel::presaveAndAddOnePage() {
    presaveThen(KXLocalizedString("SAVING CREATED CHANGES..."), [this](bool) {
        KXProgressHUD::hide();
        // The new page goes right after the page in edit. The bottom bar then shows its 1-based
        // number.
        if (const auto wizard = drawWizard())
            wizard->addNewBlock(wizard->currentBlockIndex() + 1);
        updateBlockIndex();
    });
}

void KXLocalResViewModel::presaveAndCopyCurrentPage() {
    presaveThen(KXLocalizedString("Duplicating current page..."), [this](bool) {
        const auto wizard = drawWizard();
        if (!wizard)
            return;
        const qint64 index = wizard->currentBlockIndex();
        // Without an upload the copy is inserted at once at index+1, so loading index+1 opens it.
        wizard->copyBlockAtIndex(index, false, {});
        wizard->loadBlock(index + 1);
        updateBlockIndex();
        KXProgressHUD::showSuccessWithmessage(KXLocalizedString("Successfully Duplicated!"));
    });
}

void KXLocalResViewModel::addCloudRes(const std::shared_ptr<JSCloudRes>& res,
                                      const std::shared_ptr<JSCloudPackage>& package) {
    // The package's category key picks the panel and tab. A missing package or empty key does
    // nothing.
    const QString info = package ? package->categoryInfo() : QString();
    if (info.isEmpty())
        return;
    if (m_layoutHelper) {
        m_layoutHelper->updateResourcePanelWith(info);
        m_layoutHelper->updateBottomBarWithIndex(indexOfTabInfo(info));
    }
    // PHOTO and COLOR have no data source, so for them only the layout is updated.
    if (const auto source = dataSourceForInfo(info)) {
        source->updateCloudPackage(package);
        source->addResToCanvas(res, info);
    }
}

void KXLocalResViewModel::showOverviewPanel() {
    KXUtil::clickEvent(QStringLiteral("UM_S_OVERVIEW_OPEN"));
    if (const auto wizard = drawWizard())
        wizard->showOverview();
}

void KXLocalResViewModel::blankViewTap() {
    // A tap on empty space ends the selection and lets the wizard close its panels.
    if (const auto canvas = blockCanvas())
        canvas->unselectAllDrawEntities();
    if (const auto wizard = drawWizard())
        wizard->onDrawEntityUnselected();
}

void KXLocalResViewModel::updateBlockIndex() {
    const auto wizard = drawWizard();
    if (m_layoutHelper && wizard)
        m_layoutHelper->setBlockIndex(wizard->currentBlockIndex() + 1);
}

void KXLocalResViewModel::showUIComponentsAnimated(bool animated) {
    if (m_layoutHelper)
        m_layoutHelper->showUIComponentsAnimated(animated);
}

void KXLocalResViewModel::hideUIComponentsAnimated(bool animated) {
    if (m_layoutHelper)
        m_layoutHelper->hideUIComponentsAnimated(animated);
}
