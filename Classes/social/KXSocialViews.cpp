#include "social/KXSocialViews.h"

#include <QEvent>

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

} // namespace KXSocialViews
