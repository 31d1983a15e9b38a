// The reader's place in a series: the series menu, previous and next, the bookmark and the series page.
#include "reader/H5ViewController.h"

#include "api/KXAPI.h"
#include "core/AnimationClock.h"
#include "core/Device.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "foundation/KXLinks.h"
#include "foundation/KXNumber.h"
#include "foundation/Settings.h"
#include "reader/KXGiftView.h"
#include "reader/KXReaderRoutes.h"
#include "reader/KXReaderTemplate.h"
#include "reader/KXWKWebViewUIDelegate.h"
#include "store/JSComic.h"
#include "store/JSUserProfile.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"
#include "web/CommandServer.h"
#include "web/WebView.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>

// When m_series is already loaded, no request is sent; the known previous/next state is only
// pushed to the page again. Otherwise nothing happens unless there is a comic with a nonzero group
// id that is published.
void H5ViewController::loadGroupMenuList() {
    if (m_series.isLoaded()) {
        updateGroupInfo();
        return;
    }
    if (!m_data || m_data->group_id.value_or(0) == 0 || !isPublished())
        return;
    const qint64 groupId = *m_data->group_id;
    // Errors are dropped silently. On success the "list" array goes into m_series with the current
    // comic's id, or 0 if m_data was cleared meanwhile, so the series can place that comic before
    // the page is updated.
    KXAPI::getGroupMenuList(
        {QStringLiteral("group_id")}, {{QStringLiteral("group_id"), groupId}},
        [this](const QJsonObject& data, std::optional<KXError> error) {
            if (error)
                return;
            m_series.setMenu(data.value(QLatin1String("list")).toArray(), m_data ? m_data->comicId() : 0);
            updateGroupInfo();
        },
        this);
}

void H5ViewController::updateGroupInfo() {
    // Before the page has finished loading, the script call is skipped, not queued.
    if (!m_complete)
        return;
    evaluate(KXReaderBridge::groupInfoCall(m_series.hasPrevious(), m_series.hasNext()));
}

void H5ViewController::priorComic() {
    // m_series decides the move. Nothing returns silently, AlreadyFirst shows a toast, and any
    // other kind loads move.comicId and records the click.
    const KXReaderSeries::Move move = m_series.previous();
    switch (move.kind) {
    case KXReaderSeries::Move::Kind::Nothing:
        return;
    case KXReaderSeries::Move::Kind::AlreadyFirst:
        KXUtil::showAlertToastWithMessage(KXLocalizedString("Already the first one."),
                                          QStringLiteral("priorError"));
        return;
    default:
        fetchComicModelBy(move.comicId);
        KXUtil::clickEvent(QStringLiteral("UM_WORKPAGE_PRE-PAGE"));
    }
}

void H5ViewController::nextComic() {
    // Mirrors priorComic. AlreadyLast shows a toast, and any other kind except Nothing loads
    // move.comicId.
    const KXReaderSeries::Move move = m_series.next();
    switch (move.kind) {
    case KXReaderSeries::Move::Kind::Nothing:
        return;
    case KXReaderSeries::Move::Kind::AlreadyLast:
        KXUtil::showAlertToastWithMessage(KXLocalizedString("Already the last one."),
                                          QStringLiteral("nextError"));
        return;
    default:
        fetchComicModelBy(move.comicId);
        KXUtil::clickEvent(QStringLiteral("UM_WORKPAGE_NEXTPAGE"));
    }
}

void H5ViewController::fetchComicModelBy(qint64 comicId) {
    // A comic already in m_comicList is shown at once, after the exit delegate is told about
    // m_data, the comic being left. An unknown id is stored in m_comicID and fetched with
    // callComicInfo.
    for (const std::shared_ptr<JSComic>& comic : std::as_const(m_comicList)) {
        if (comic && comic->comicId() == comicId) {
            if (H5ViewControllerExitDelegate* delegate = exitDelegate())
                delegate->controllerDidUpdateComic(this, m_data);
            const std::shared_ptr<JSComic> shown = comic; // the list may change while it is shown
            setupNewComicWith(shown);
            return;
        }
    }
    m_comicID = comicId;
    callComicInfo();
}

void H5ViewController::addBookmarkWithComic(const std::shared_ptr<JSComic>& comic) {
    // Comics without a group, or with group id 0, are never bookmarked. Both ids are sent as
    // decimal strings, and the result is only logged.
    if (!comic || comic->group_id.value_or(0) == 0)
        return;
    const bool saved =
        JSUserProfile::addBookmark(QString::number(comic->comicId()), QString::number(*comic->group_id));
    KXLog("H5ViewController addBookmark %@", saved);
}

void H5ViewController::openSeries() {
    if (!m_data)
        return;
    ViewController* series = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                     KXScreenIds::kComicGroupViewController);
    if (!series)
        return;
    // A missing group id is handed to the series page as 0. The bottom bar is hidden before the
    // push.
    KXScreenHandoff::handOff(series, &KXComicGroupReceiver::initWithGroupId, m_data->group_id.value_or(0));
    series->setHidesBottomBarWhenPushed(true);
    KXReaderRoutes::push(this, series);
}
