// The ranking menu: four cards, the first opening the comic ranking, the others the author ranking
// with their key and title.
#include "discovery/KXRankings.h"

#include "core/Localization.h"
#include "discovery/KXDiscoveryLogic.h"
#include "discovery/KXDiscoveryRoutes.h"
#include "discovery/KXRankingParts.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXUtilUI.h"

namespace {

// One menu card: title key, sort handed to the opened ranking, picture name, card background and
// the analytics event sent on tap.
struct RankMenuRow {
    const char* title;
    const char* sort;
    const char* image;
    QColor background;
    const char* event;
};

// The order matters. Row 0 opens the comic ranking, and rows 1 to 3 open the author ranking with
// the sort "rating", "likes" or "comments".
const RankMenuRow kRankMenu[4] = {
    {KX_TEXT("Comic Ranking"), "rating", "RankComic", QColor(0xda, 0xee, 0xe7), "UM_RANK_COMIC"},
    {KX_TEXT("Author Ranking"), "rating", "RankAuthor", QColor(0xe4, 0xf0, 0xd1), "UM_RANK_BIGAUTHOR"},
    {KX_TEXT("Like Ranking"), "likes", "RankLikes", QColor(0xee, 0xdf, 0xf3), "UM_RANK_LIKE"},
    {KX_TEXT("Comment Ranking"), "comments", "RankComments", QColor(0xe3, 0xf3, 0xf4), "UM_RANK_COMMENT"},
};

} // namespace

KXRankTableViewController::KXRankTableViewController(QObject* parent) : BaseViewController(parent) {}

void KXRankTableViewController::loadView() {
    m_table = new TableView(TableView::Style::Plain);
    m_table->setObjectName(QStringLiteral("rankMenuTable"));
    setView(m_table);
}

void KXRankTableViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The factory must be registered before the first reload, because cellForRowAtIndexPath
    // dequeues by this identifier.
    m_table->registerCell(QStringLiteral("KXRankMenuCell"), [] { return new KXRankMenuCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    setTitle(KXLocalizedString("Ranking"));
    navigationItem()->setLeftBarButtonItem(KXRankingParts::imageItem("BackButton", "rankBack", [this] {
        if (navigationController())
            navigationController()->popViewController(true);
    }));
    // The menu click event is sent once per view load, not on every appearance.
    KXUtil::clickEvent(QStringLiteral("UM_RANK_CLICK"));
    m_table->reloadData();
}

TableViewCell* KXRankTableViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                const IndexPath& indexPath) {
    auto* cell = static_cast<KXRankMenuCell*>(
        tableView->dequeueReusableCellWithIdentifier(QStringLiteral("KXRankMenuCell")));
    // Clamping turns any row outside 0 to 3 into the nearest card rather than reading past the
    // array. The picture name goes through localization, so each language can have its own card
    // picture.
    const RankMenuRow& row = kRankMenu[std::clamp(indexPath.row, 0, 3)];
    cell->fill(KXLocalizedString(row.image), row.background, KXLocalizedString(row.title));
    return cell;
}

double KXRankTableViewController::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // The height uses the same localized picture as the cell, scaled to the table's width, so card
    // and row size agree.
    const QImage picture =
        KXAppImage::named(KXLocalizedString(kRankMenu[std::clamp(indexPath.row, 0, 3)].image));
    return KXDiscoveryLogic::rankMenuCardHeight(tableView->width(), picture.size());
}

void KXRankTableViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    // Unlike drawing, which clamps, a tap on a row out of range does nothing.
    if (indexPath.row < 0 || indexPath.row > 3)
        return;
    const RankMenuRow& row = kRankMenu[indexPath.row];
    KXUtil::clickEvent(QLatin1String(row.event));
    ViewController* screen = nullptr;
    // Only the first card builds a comic ranking. The sort is set before the push, so the ranking
    // has it when its view loads.
    if (indexPath.row == 0) {
        auto* comics = new KXComicRankTableController;
        comics->setSort(QLatin1String(row.sort));
        screen = comics;
    } else {
        auto* users = new KXUserRankController;
        users->setSort(QLatin1String(row.sort));
        screen = users;
    }
    // The opened ranking's title is the card's localized title.
    screen->setTitle(KXLocalizedString(row.title));
    // A ranking takes the whole screen: the tab bar shows again back on the menu.
    KXDiscoveryRoutes::pushHidingTabBar(this, screen);
}
