#pragma once
// The pieces the comic and author rankings share: the floating "To Top" button, the bar's back and
// rule buttons, the request parameters and the texts of a row.
#include "uikit/KXPlainButton.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <initializer_list>
#include <utility>

class BarButtonItem;
class ViewController;

// The floating button: the picture "ToTopButton" with the text "To Top" on its bottom edge, 10 points
// from the right and 15 from the bottom of the screen's view, above the list.
class KXRankToTopButton : public KXPlainButton {
  public:
    explicit KXRankToTopButton(QWidget* host);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void place();
};

namespace KXRankingParts {

// A request's parameters, every value sent as text.
QVariantMap parameters(std::initializer_list<std::pair<const char*, QVariant>> values);
// A bar button with the picture of that name, else the name as text.
BarButtonItem* imageItem(const char* image, const char* name, std::function<void()> action);
// The back and rule buttons of both rankings.
void setupBar(ViewController* screen);
// "You have beaten N% people in the universe!"
QString beatenLine(qint64 percentage);

} // namespace KXRankingParts
