// The draw wizard's answers to a selection on the canvas: which function bar shows for it, what a
// tapped function does, the bubble's caption and colour, and the sounds that go with them.
#include "core/Localization.h"
#include "editor/KXCharacterEntity.h"
#include "editor/KXDrawDialog.h"
#include "editor/KXDrawGroup.h"
#include "editor_panels/KXFunctionGenerater.h"
#include "editor_screen/DrawViewDelegate.h"
#include "editor_screen/KXDrawWizard.h"
#include "foundation/Settings.h"
#include "scene/SceneAction.h"
#include "services/WordFilter.h"
#include "store/KXComic.h"
#include "uikit/KXUtilUI.h"

#include <QFileInfo>

// Picks the function bar first by the entity's exact type, then by its data's "filename" path. The
// click event is logged even when the entity is null. A character is remembered in
// m_selectedCharacter for a later "character-henshin". An SPDIY character opens the resource
// selector straight away, forgets the selection and shows no bar.
void KXDrawWizard::onDrawEntitySelected(const std::shared_ptr<KXDrawEntity>& entity,
                                        const QList<QVariantMap>&) {
    KXUtil::clickEvent(QStringLiteral("UM_C_FOUCES_RES"));
    if (!entity)
        return;
    if (entity->isExactly<KXCharacterEntity>()) {
        m_selectedCharacter = entity;
        if (const auto character = std::static_pointer_cast<KXCharacterEntity>(entity);
            character->isSPDIY()) {
            if (m_drawViewDelegate)
                m_drawViewDelegate->popupResSelector(character);
            m_selectedCharacter.reset();
            return;
        }
        if (m_drawViewDelegate)
            m_drawViewDelegate->hideResSelector();
        showFunctionView(KXFunctionGenerater::generateDIYCharacterAction(), false);
        return;
    }
    if (m_drawViewDelegate)
        m_drawViewDelegate->hideResSelector();
    if (entity->isExactly<KXDrawGroup>()) {
        showFunctionViewForGroup(QStringLiteral("grouped"));
        return;
    }
    // The path tests run in order, so the first match wins: a path containing both "stickers" and
    // "items" gets the character bar, and any path with none of the keys falls back to the entity
    // bar.
    const QString file = entity->data().value(QStringLiteral("filename")).toString();
    const bool bubble = entity->isExactly<KXDrawDialog>();
    if (file.contains(QLatin1String("stickers")))
        showFunctionView(KXFunctionGenerater::generateCharAction(), false);
    else if (file.contains(QLatin1String("items")) || file.contains(QLatin1String("sounds")))
        showFunctionView(KXFunctionGenerater::generateItemAction(), false);
    else if (file.contains(QLatin1String("dialogues")) || bubble) {
        showFunctionView(KXFunctionGenerater::generateDialogAction(), true);
        // Only a real KXDrawDialog pushes its text into the panel. An entity chosen for its
        // "dialogues" path alone gets the input field but keeps whatever text the panel already
        // holds.
        if (bubble)
            actionPanel()->setTextViewContent(std::static_pointer_cast<KXDrawDialog>(entity)->getText());
    } else
        showFunctionView(KXFunctionGenerater::generateEntityAction(), false);
}

// Handles only the two knob ids below and ignores any other. After a removal the resource selector
// is hidden, because the character it served may be gone.
void KXDrawWizard::onDrawEntityKnobTouchDownWithFunction(const std::shared_ptr<KXDrawEntity>&,
                                                         const QString& function) {
    if (function == QLatin1String("character-duplicate")) {
        m_canvas->duplicateCurrentDrawEntity();
    } else if (function == QLatin1String("character-remove")) {
        m_canvas->removeCurrentDrawEntity();
        if (m_drawViewDelegate)
            m_drawViewDelegate->hideResSelector();
    }
}

void KXDrawWizard::onDrawEntityRemoved(const QJsonObject&) {
    m_waitForUserAction = true;
}

void KXDrawWizard::onDrawEntityUnselected() {
    m_waitForUserAction = true;
    // Closes at most one panel here. hideFunctionView also closes an open colour panel, so the
    // colour panel is hidden on its own only when the action panel is not showing.
    if (m_actionPanel && m_actionPanel->isShown())
        hideFunctionView();
    else if (m_colorPanel && m_colorPanel->isShown())
        m_colorPanel->hide();
    if (m_drawViewDelegate)
        m_drawViewDelegate->hideResSelector();
}

void KXDrawWizard::onItemsSelected(const QList<std::shared_ptr<KXDrawEntity>>&) {
    showFunctionViewForGroup(QStringLiteral("ungrouped"));
}

// Several bars share one canvas operation, so ids with the "char-", "prop-", "dg-" and
// "character-" prefixes fall into the same branch. hide closes the bars after the operation.
// modified() runs for every id, including unknown ones and an "index-strip" that the page limit
// refused.
void KXDrawWizard::onFunctionSelected(const QString& id) {
    bool hide = false;
    const auto is = [&id](const char* name) { return id == QLatin1String(name); };
    if (is("index-strip")) {
        // An index of -1 is out of range, so addNewBlock appends the new page at the end.
        // addNewBlock checks the limit again itself.
        if (validateBlockCount())
            addNewBlock(-1);
        hide = true;
    } else if (is("group-remove")) {
        playSound(QStringLiteral("sparkle.mp3"));
        m_canvas->onFunctionGroupRemove();
        hide = true;
    } else if (is("group-flip")) {
        playSound(QStringLiteral("wuiii.mp3"));
        m_canvas->onFunctionGroupFlip();
        hide = true;
    } else if (is("group-group")) {
        m_canvas->onFunctionGroupGroup();
        // Grouping keeps the bar open and swaps it for the bar of the new group.
        showFunctionViewForGroup(QStringLiteral("grouped"));
    } else if (is("group-ungroup")) {
        m_canvas->onFunctionGroupUngroup();
        hide = true;
    } else if (is("char-duplicate") || is("character-duplicate") || is("prop-duplicate")) {
        playSound(QStringLiteral("wuiii.mp3"));
        m_canvas->duplicateCurrentDrawEntity();
    } else if (is("char-reset") || is("prop-reset") || is("dg-reset")) {
        playSound(QStringLiteral("wuiii.mp3"));
        m_canvas->resetCurrentDrawEntity();
    } else if (is("char-flip") || is("prop-flip") || is("dg-flip")) {
        playSound(QStringLiteral("wuiii.mp3"));
        m_canvas->flipCurrentDrawEntity();
    } else if (is("char-remove") || is("character-remove") || is("prop-remove") || is("dg-remove")) {
        playSound(QStringLiteral("remove.mp3"));
        m_canvas->removeCurrentDrawEntity();
        hide = true;
    } else if (is("character-henshin")) {
        playSound(QStringLiteral("wuiii.mp3"));
        // Uses the character remembered at selection, not the canvas's current entity. The reset
        // means a second tap does nothing until a character is selected again.
        if (m_drawViewDelegate && m_selectedCharacter && m_selectedCharacter->isExactly<KXCharacterEntity>())
            m_drawViewDelegate->popupResSelector(
                std::static_pointer_cast<KXCharacterEntity>(m_selectedCharacter));
        m_selectedCharacter.reset();
    } else if (is("dg-color")) {
        showColorPicker();
    }
    if (hide)
        hideFunctionView();
    modified();
}

// The panel is built on first use and reused afterwards. Its host is null when there is no view
// delegate.
KXMaterialActionPanel* KXDrawWizard::actionPanel() {
    if (!m_actionPanel) {
        QWidget* host = m_drawViewDelegate ? m_drawViewDelegate->panelHost() : nullptr;
        m_actionPanel = new KXMaterialActionPanel(host);
        m_actionPanel->setDelegate(m_self);
    }
    return m_actionPanel;
}

// Each function map becomes one panel item. hasInput adds the text field used for bubbles.
void KXDrawWizard::showFunctionView(const QList<QVariantMap>& functions, bool hasInput) {
    QList<KXMaterialActionItem> items;
    for (const QVariantMap& function : functions)
        items.append(KXMaterialActionItem::itemWithFuntionData(function));
    actionPanel()->setItems(items, hasInput);
    actionPanel()->show();
}

void KXDrawWizard::showFunctionViewForGroup(const QString& type) {
    showFunctionView(KXFunctionGenerater::generateGroupActionWithType(type), false);
}

void KXDrawWizard::hideFunctionView() {
    if (m_colorPanel && m_colorPanel->isShown())
        m_colorPanel->hide();
    if (m_actionPanel && m_actionPanel->isShown())
        m_actionPanel->hide();
}

// The picker is reused while it lives. didHideMaterialColorPickerPanel deletes it, so the next
// call builds a fresh one.
void KXDrawWizard::showColorPicker() {
    if (!m_colorPanel) {
        QWidget* host = m_drawViewDelegate ? m_drawViewDelegate->panelHost() : nullptr;
        m_colorPanel = new KXMaterialColorPickerPanel(KXLocalizedString("Color Picker"), host);
        m_colorPanel->setDelegate(m_self);
    }
    m_colorPanel->show();
}

void KXDrawWizard::hideUIComponentsWhenSetting() {
    m_canvas->unselectAllDrawEntities();
    if (m_drawViewDelegate)
        m_drawViewDelegate->hideResSelector();
}

// Preview also closes the panels, which the setting path leaves open.
void KXDrawWizard::hideUIComponentsWhenPreView() {
    hideUIComponentsWhenSetting();
    hideFunctionView();
}

// Drops the selection only when something is selected, then waits for the user again.
void KXDrawWizard::onFunctionClosed() {
    if (!m_canvas->selectedItems().isEmpty() || m_canvas->currentDrawEntity())
        m_canvas->unselectAllDrawEntities();
    m_waitForUserAction = true;
}

// Counts as published only with a valid publish date and a state value of 1. A missing record
// gives false.
bool KXDrawWizard::hasPublished() const {
    const auto comic = record();
    return comic && comic->published().isValid() && comic->stateValue() == 1;
}

// Does nothing when sound effects are off. Otherwise the extension is swapped for ".wav":
// "sparkle.mp3" plays "sparkle.wav", and "a.b.mp3" plays "a.b.wav".
void KXDrawWizard::playSound(const QString& name) {
    if (!Settings::getSettingsSFX())
        return;
    runAction(
        SceneAction::playSoundFileNamed(QFileInfo(name).completeBaseName() + QStringLiteral(".wav"), true));
}

void KXDrawWizard::materialActionPanelDidTapItem(KXMaterialActionPanel*, const KXMaterialActionItem& item) {
    // Items without itemInfo carry no function and are ignored.
    if (!item.itemInfo.isEmpty())
        onFunctionSelected(item.itemInfo);
}

// Applies only when the current entity is a bubble. Emptied text becomes a single space; any other
// text passes through the word filter before it is stored.
void KXDrawWizard::materialActionPanelTextViewDidChange(KXMaterialActionPanel*, const QString& text) {
    const auto current = m_canvas->currentDrawEntity();
    if (!current || !current->isExactly<KXDrawDialog>())
        return;
    const auto bubble = std::static_pointer_cast<KXDrawDialog>(current);
    bubble->setText(text.isEmpty() ? QStringLiteral(" ") : WordFilter::shared().filter(text));
    modified();
}

// Closing the action panel also ends the canvas selection, so the bar and the selection stay in
// step.
void KXDrawWizard::didHideMaterialActionPanel(KXMaterialActionPanel*) {
    if (!m_canvas->selectedItems().isEmpty() || m_canvas->currentDrawEntity())
        m_canvas->unselectAllDrawEntities();
}

// The colour sets the font colour of the current bubble only. Without a bubble, nothing is marked
// modified.
void KXDrawWizard::materialColorPickerPanelDidSelectColor(KXMaterialColorPickerPanel*, const QColor& colour) {
    const auto current = m_canvas->currentDrawEntity();
    if (!current || !current->isExactly<KXDrawDialog>())
        return;
    std::static_pointer_cast<KXDrawDialog>(current)->setFontColor(colour);
    modified();
}

void KXDrawWizard::didHideMaterialColorPickerPanel(KXMaterialColorPickerPanel* panel) {
    // Only the wizard's own picker is released. The pointer is cleared so that showColorPicker
    // builds a new one.
    if (panel && panel == m_colorPanel) {
        m_colorPanel->deleteLater();
        m_colorPanel = nullptr;
    }
}
