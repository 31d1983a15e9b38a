#include "social/KXSocialViews.h"

#include "core/Localization.h"
#include "ui/NavigationItem.h"
#include "uikit/KXAppImage.h"

#include <QEvent>
#include <QIcon>
#include <QPixmap>

namespace {

// Keeps a widget at its parent's size.
class SocialFillFilter : public QObject {
  public:
    SocialFillFilter(QWidget* child, QWidget* parent) : QObject(child), m_child(child) {
        parent->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && m_child && watched == m_child->parentWidget())
            m_child->setGeometry(m_child->parentWidget()->rect());
        return false;
    }

  private:
    QWidget* m_child;
};

} // namespace

namespace KXSocialViews {

TableView* fillingTable(QWidget* view, TableView::Style style, const QColor& background,
                        const QString& objectName) {
    auto* table = new TableView(style, view);
    table->setObjectName(objectName);
    table->setAutoFillBackground(true);
    QPalette palette = table->palette();
    palette.setColor(QPalette::Window, background);
    table->setPalette(palette);
    table->setGeometry(view->rect());
    new SocialFillFilter(table, view);
    table->show();
    return table;
}

BarButtonItem* backItem(const QString& objectName, std::function<void()> action) {
    const QImage picture = KXAppImage::named(QStringLiteral("BackButton"));
    auto* item = picture.isNull() ? new BarButtonItem(KXLocalizedString("Back"), std::move(action))
                                  : new BarButtonItem(QIcon(QPixmap::fromImage(picture)), std::move(action));
    item->setObjectName(objectName);
    return item;
}

QString failureText(const std::optional<KXError>& error, const char* fallback) {
    if (error && !error->localizedDescription.isEmpty())
        return error->localizedDescription;
    return KXLocalizedString(fallback);
}

} // namespace KXSocialViews
