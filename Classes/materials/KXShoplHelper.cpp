/*
 * Static helpers for the two-table shop screens. pauseDataWith builds four parallel arrays indexed
 * by column, then package, then resource. A null column is skipped in all four arrays, and a null
 * package or resource becomes an empty list, so positions stay aligned. The table helpers rely on
 * category row N matching content section N.
 */
#include "materials/KXShoplHelper.h"

#include "core/KXLog.h"
#include "store/JSCloudFullModel.h"
#include "store/JSCloudPackage.h"
#include "store/JSCloudRes.h"
#include "store/JSCloudResatom.h"
#include "ui/IndexPath.h"
#include "ui/TableView.h"

void KXShoplHelper::pauseDataWith(const std::optional<Columns>& list, const Completion& completion) {
    if (!list)
        return;
    // The helper is a local gatherer that lives only for this call.
    KXShoplHelper helper;
    QStringList names;
    for (const auto& column : *list) {
        if (!column)
            continue;
        helper.categoryArray.append(column);
        // A column without packages still gets an empty entry, which keeps the indices of the four
        // arrays equal.
        helper.packageArray.append(column->package_list.value_or(QList<std::shared_ptr<JSCloudPackage>>()));
        names.append(column->name.value_or(QString()));
    }
    KXLog("categoryArray:%@", names);
    for (const auto& packages : std::as_const(helper.packageArray)) {
        QList<QList<std::shared_ptr<JSCloudRes>>> resLists;
        QList<QList<QList<std::shared_ptr<JSCloudResatom>>>> atomLists;
        for (const auto& package : packages) {
            // A null package gives an empty resource list instead of being skipped.
            const QList<std::shared_ptr<JSCloudRes>> reses =
                package ? package->res_list.value_or(QList<std::shared_ptr<JSCloudRes>>())
                        : QList<std::shared_ptr<JSCloudRes>>();
            resLists.append(reses);
            QList<QList<std::shared_ptr<JSCloudResatom>>> atoms;
            for (const auto& res : reses)
                atoms.append(res ? res->resatom_list.value_or(QList<std::shared_ptr<JSCloudResatom>>())
                                 : QList<std::shared_ptr<JSCloudResatom>>());
            atomLists.append(atoms);
        }
        helper.reslistArray.append(resLists);
        helper.resatomArray.append(atomLists);
    }
    if (completion)
        completion(helper.categoryArray, helper.packageArray, helper.reslistArray, helper.resatomArray);
}

void KXShoplHelper::scrollTableView(TableView* contentTable, TableView* categoryTable) {
    if (!contentTable || !categoryTable)
        return;
    const QList<IndexPath> visible = contentTable->indexPathsForVisibleRows();
    if (visible.isEmpty())
        return;
    // The smallest visible index path decides which category is current.
    const IndexPath first = *std::min_element(visible.begin(), visible.end());
    const IndexPath category = IndexPath::forRow(first.section, 0);
    // A content section with no matching category row changes nothing.
    if (first.section >= categoryTable->numberOfRowsInSection(0))
        return;
    const auto selected = categoryTable->indexPathForSelectedRow();
    // The row is selected only when it changes, so scrolling does not select it again and again.
    if (!selected || !(*selected == category))
        categoryTable->selectRowAtIndexPath(category, true, TableView::ScrollPosition::None);
}

std::optional<double> KXShoplHelper::contentOffsetForSection(double sectionTop, double contentHeight,
                                                             double frameHeight) {
    // With H=1000 and F=600: y=500 leaves 500 ≤ 600 and 500 > 300, so the result is 464. y=200
    // gives 200. With H=500 and F=600, y=100 is at most 300, so nothing moves.
    if (contentHeight - sectionTop <= frameHeight || contentHeight <= frameHeight) {
        if (sectionTop <= frameHeight * 0.5)
            return std::nullopt;
        return contentHeight - frameHeight + 64;
    }
    return sectionTop;
}

void KXShoplHelper::tableViewSetcontentOffsetWithIndexPath(TableView* contentTable,
                                                           const IndexPath& indexPath) {
    // The category's row number is used as the section number; out-of-range rows are ignored.
    if (!contentTable || indexPath.row < 0 || indexPath.row >= contentTable->numberOfSections())
        return;
    const QRectF section = contentTable->layout().rectForSection(indexPath.row);
    const auto offset =
        contentOffsetForSection(section.top(), contentTable->contentSize().height(), contentTable->height());
    if (offset)
        contentTable->setContentOffset(QPointF(section.left(), *offset), true);
}
