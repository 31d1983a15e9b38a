#pragma once
// The arithmetic of a package row's strip of resource thumbnails and of a package's resource grid,
// without widgets: how many thumbnails a row shows, in how many columns, how far apart, and how big.
#include <QMarginsF>

class KXShopRecommendLayout {
  public:
    int itemCount = 1; // columns; at least 1 before prepare()
    bool isFromFullCell = false;
    bool isFromResCell = false;
    bool isFromSeachCell = false;

    struct Metrics {
        int columns = 1;
        double interitemSpacing = 0;
        double lineSpacing = 0;
        QMarginsF inset;
        double itemSide = 0;
    };
    // Settles the columns (3 becomes 4 in a full row, else 5), spacing and insets for a strip of the
    // given width. Stores the settled column count back into itemCount.
    Metrics prepare(double width);

    // The layout of a package row for the resources it is given (columns 4 for exactly 4, 5 for
    // exactly 5, else 3 before prepare), and how many of them it shows (all in a search row, else at
    // most 4).
    static KXShopRecommendLayout forResources(int count, bool fullCell, bool searchCell);
    static int shownCount(int count, bool searchCell);
    // The height of n items laid out with these metrics, insets included.
    static double contentHeight(const Metrics& metrics, int items);
};
