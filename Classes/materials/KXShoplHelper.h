#pragma once
// What the material shop's two-table category screens share: the split of the server's column list
// into the parallel arrays both tables draw from (a narrow table of categories on the left, a wide one
// of packages with a section per category on the right), and keeping the two tables in step.
#include <QList>
#include <functional>
#include <memory>
#include <optional>

class JSCloudFullModel;
class JSCloudPackage;
class JSCloudRes;
class JSCloudResatom;
class TableView;
struct IndexPath;

class KXShoplHelper {
  public:
    using Columns = QList<std::shared_ptr<JSCloudFullModel>>;
    // Per column: its packages.
    using PackageLists = QList<QList<std::shared_ptr<JSCloudPackage>>>;
    // Per column, per package: its resources.
    using ResLists = QList<QList<QList<std::shared_ptr<JSCloudRes>>>>;
    // Per column, per package, per resource: its atoms.
    using AtomLists = QList<QList<QList<QList<std::shared_ptr<JSCloudResatom>>>>>;
    using Completion = std::function<void(const Columns& categories, const PackageLists& packages,
                                          const ResLists& reslists, const AtomLists& resatoms)>;

    // Splits the list and calls the completion at once; no list, no call.
    static void pauseDataWith(const std::optional<Columns>& list, const Completion& completion);
    // While the content table scrolls: selects the category of its first visible section.
    static void scrollTableView(TableView* contentTable, TableView* categoryTable);
    // A tapped category: scrolls the content table to that section (see contentOffsetForSection).
    static void tableViewSetcontentOffsetWithIndexPath(TableView* contentTable, const IndexPath& indexPath);
    // Where the content table goes for a section starting at y, with content height H and frame height
    // F: nothing when the section is in the last screenful (or all fits) and starts in the upper half;
    // H − F + 64 when in the last screenful lower down; else y.
    static std::optional<double> contentOffsetForSection(double sectionTop, double contentHeight,
                                                         double frameHeight);

    Columns categoryArray;
    PackageLists packageArray;
    ResLists reslistArray;
    AtomLists resatomArray;
};
