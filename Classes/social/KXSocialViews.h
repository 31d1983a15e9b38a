#pragma once
// Small pieces the social screens share: a table that fills its screen's view and follows its
// size, the back button of the bars, and the text of a failure.
#include "core/KXError.h"
#include "ui/TableView.h"

#include <QColor>
#include <functional>
#include <optional>

class BarButtonItem;

namespace KXSocialViews {

// A table over the whole view (kept at the view's size), with a background colour.
TableView* fillingTable(QWidget* view, TableView::Style style, const QColor& background,
                        const QString& objectName);
// The bar's back button: the picture "BackButton", else the text "Back".
BarButtonItem* backItem(const QString& objectName, std::function<void()> action);
// The error's localised description, else the fallback (localised).
QString failureText(const std::optional<KXError>& error,
                    const char* fallback = "Error, please try again later.");

} // namespace KXSocialViews
