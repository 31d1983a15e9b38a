/*
 * Routes the centre menu's choices through checks in a fixed order: sign-in first, then the import
 * state, then the merge status, and only then asks the host to open something. A merge's
 * completion callback calls the same method again, which re-runs every check and opens once the
 * merge status is set. The callbacks hold the flow as a QPointer, so a deleted flow ignores them.
 */
#include "shell/KXCreateFlow.h"

#include "core/KXLog.h"
#include "core/Preferences.h"
#include "foundation/KXNumber.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "uikit/KXUtilUI.h"

#include <QPointer>

namespace {

const QString kNewSpdiyOut = QStringLiteral("new_spdiy_out");
const QString kNewSpdiyIn = QStringLiteral("new_spdiy_in");
const QString kNewPlayMethodKey = QStringLiteral("newMehhodWhenTouchCenterItem");
const QString kNewPlayMethodOpen = QStringLiteral("open");

qint64 createFlowPreference(const QString& key) {
    return KXNumber::integerValue(Preferences::standard().value(key));
}

} // namespace

KXCreateFlow::KXCreateFlow(KXCreateFlowHost& host, QObject* parent)
    : QObject(parent), m_host(host), m_merge(host) {}

void KXCreateFlow::choose(qint64 choice) {
    // A signed-out user is stopped before any click event is logged.
    if (!Settings::isLogin()) {
        m_host.presentLogin();
        return;
    }
    switch (choice) {
    case Comic:
        KXUtil::clickEvent(QStringLiteral("UM_H_COMIC_CREATE"));
        createStarting();
        break;
    case Character:
        KXUtil::clickEvent(QStringLiteral("UM_H_CHARATER_CREATE"));
        charactersManaging();
        break;
    default:
        KXUtil::clickEvent(QStringLiteral("UM_C_TAB_OPEN_SHOP"));
        // Marking the shop as visited changes menuHints: the play-method hint is removed and the
        // shop-title hint is no longer shown.
        m_host.countCentreUse();
        m_shopVisited = true;
        m_host.openClothesShop();
        break;
    }
}

bool KXCreateFlow::importBusy() {
    if (!Settings::getImportState())
        return false;
    m_host.showImportBusy();
    return true;
}

void KXCreateFlow::createStarting() {
    KXUtil::clickEvent(QStringLiteral("UM_CREATE_START"));
    if (!Settings::isLogin()) {
        m_host.presentLogin();
        return;
    }
    if (importBusy())
        return;
    if (!Settings::getDIYMergeStatus()) {
        QPointer<KXCreateFlow> self(this);
        // The action is retried from the top after the merge, rather than opening the editor
        // directly.
        m_merge.merge([self]() {
            if (self)
                self->createStarting();
        });
        return;
    }
    m_host.openEditor();
}

void KXCreateFlow::charactersManaging() {
    if (!Settings::isLogin()) {
        m_host.presentLogin();
        return;
    }
    m_host.openCharacterChooser();
    // Storing "open" under this key makes menuHints stop showing the play-method hint.
    Preferences::standard().setValue(kNewPlayMethodKey, kNewPlayMethodOpen);
    Preferences::standard().synchronize();
}

void KXCreateFlow::openClassicCharacters() {
    if (!Settings::isLogin()) {
        m_host.presentLogin();
        // Unlike openBeautyCharacters, a signed-out user here also loses the chooser.
        m_host.dismissCharacterChooser();
        return;
    }
    if (importBusy())
        return; // the chooser stays
    QPointer<KXCreateFlow> self(this);
    if (!Settings::getDIYMergeStatus()) {
        m_merge.merge([self]() {
            if (self)
                self->openClassicCharacters();
        });
        return;
    }
    m_host.openCharacterList(KXCreateFlowHost::CharacterList::Classic, [self]() {
        // The click event is logged even if the flow is gone; only closing the chooser needs self.
        KXUtil::clickEvent(QStringLiteral("UM_C_TAB_QUTE"));
        if (self)
            self->m_host.dismissCharacterChooser();
    });
}

void KXCreateFlow::openBeautyCharacters() {
    // Beauty characters need no merge; signed out, the chooser stays under the sign-in screen.
    if (!Settings::isLogin()) {
        m_host.presentLogin();
        return;
    }
    QPointer<KXCreateFlow> self(this);
    m_host.openCharacterList(KXCreateFlowHost::CharacterList::Beauty, [self]() {
        KXUtil::clickEvent(QStringLiteral("UM_C_TAB_SPDIY"));
        if (self)
            self->m_host.dismissCharacterChooser();
    });
}

KXCreateFlow::MenuHints KXCreateFlow::menuHints() const {
    // The defaults are to leave the play-method hint and remove the shop hint. For example, with
    // no shop visit, the key unset and new_spdiy_in equal to 1, both hints come back as Show.
    MenuHints hints{Hint::Leave, Hint::Remove};
    if (m_shopVisited)
        hints.playMethod = Hint::Remove;
    else if (Preferences::standard().value(kNewPlayMethodKey).toString() != kNewPlayMethodOpen)
        hints.playMethod = Hint::Show;
    if (createFlowPreference(kNewSpdiyIn) == 1 && !m_shopVisited)
        hints.shopTitle = Hint::Show;
    return hints;
}

bool KXCreateFlow::showsRedDot() {
    // Any non-zero value of new_spdiy_out shows the red dot.
    return createFlowPreference(kNewSpdiyOut) != 0;
}
