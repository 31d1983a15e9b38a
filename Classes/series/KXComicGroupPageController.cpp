/*
 * Holds the code shared by both series controllers. It serves the loaded comics to the series
 * view, puts that view on screen, opens the reader on a comic, and applies what the reader reports
 * back.
 */
#include "series/KXComicGroupPageController.h"

#include "series/KXSeriesOpen.h"
#include "store/JSComic.h"
#include "store/JSComicGroup.h"
#include "ui/NavigationController.h"

#include <QVBoxLayout>

std::shared_ptr<JSComic> KXComicGroupPageController::comicAtIndex(int index) {
    // Negative or past-the-end indexes give null; for example, index 10 with ten comics loaded.
    return index >= 0 && index < m_comics.size() ? m_comics.at(index) : nullptr;
}

void KXComicGroupPageController::installPage(KXComicGroupPageView* page) {
    m_page = page;
    page->setObjectName(QStringLiteral("groupView"));
    page->setDataSource(this);
    page->setDelegate(this);
    auto* layout = new QVBoxLayout(view());
    // Zero margins let the page fill the controller's view edge to edge.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

void KXComicGroupPageController::openReaderCountingView(const std::shared_ptr<JSComic>& comic) {
    KXSeriesOpen::reader(this, comic->comicId(), this, true);
    if (m_groupInfo) {
        // The view count rises only on the local record, with an absent count taken as 0. The
        // subclass's configGroupInfo then shows it again.
        m_groupInfo->views = m_groupInfo->views.value_or(0) + 1;
        configGroupInfo(m_groupInfo);
    }
}

void KXComicGroupPageController::controllerDidUpdateComic(H5ViewController*,
                                                          const std::shared_ptr<JSComic>& comic) {
    if (!comic)
        return;
    for (const auto& mine : m_comics)
        if (mine->comicId() == comic->comicId()) {
            // Only the like count is copied, into the first comic with the same id; a comic not in
            // the list changes nothing.
            mine->likes = comic->likes;
            m_page->reloadAllComics();
            return;
        }
}

bool KXComicGroupPageController::controllerRequestsExitBySender(H5ViewController* controller, QObject*,
                                                                const QString&) {
    if (NavigationController* navigation = controller ? controller->navigationController() : nullptr)
        navigation->popViewController(true);
    // Returns true whether or not a navigation controller was found.
    return true;
}
