#pragma once
// Small pieces the social screens share: a table that fills its screen's view and follows its
// size, and the text of a failure.
#include "account/KXAccountScreens.h"
#include "core/KXError.h"
#include "ui/TableView.h"

#include <QColor>
#include <optional>

namespace KXSocialViews {

// A table over the whole view (kept at the view's size), with a background colour.
TableView* fillingTable(QWidget* view, TableView::Style style, const QColor& background,
                        const QString& objectName);
// The text of a failure (KXAccountScreens::failureText), falling back to the social screens' own.
// The bars' back button is the account screens' KXAccountScreens::backItem.
inline QString failureText(const std::optional<KXError>& error) {
    return KXAccountScreens::failureText(error, "Error, please try again later.");
}

} // namespace KXSocialViews
