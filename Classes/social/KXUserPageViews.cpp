#include "social/KXUserPageViews.h"

#include "social/KXUserPageLayout.h"
#include "ui/Fonts.h"
#include "uikit/KXStyle.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

QColor userPageGrey() {
    return QColor(126, 126, 126);
}

class UserPageTapFilter : public QObject {
  public:
    UserPageTapFilter(QWidget* target, std::function<void()> block)
        : QObject(target), m_block(std::move(block)) {
        target->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            if (m_block)
                m_block();
            return true;
        }
        return event->type() == QEvent::MouseButtonPress;
    }

  private:
    std::function<void()> m_block;
};

} // namespace

KXUserPageSegments::KXUserPageSegments(const QStringList& titles, QWidget* parent)
    : QWidget(parent), m_titles(titles) {}

void KXUserPageSegments::setSelectedSegmentIndex(int index, bool notify) {
    if (index < 0 || index >= m_titles.size())
        return;
    m_selected = index;
    update();
    if (notify && m_block)
        m_block(index);
}

void KXUserPageSegments::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_titles.isEmpty())
        return;
    const int count = int(m_titles.size());
    painter.setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 17));
    for (int i = 0; i < count; ++i) {
        painter.setPen(i == m_selected ? KXStyle::confirmColor() : userPageGrey());
        painter.drawText(KXUserPageLayout::segmentBox(i, count, size()), Qt::AlignCenter, m_titles.at(i));
        if (i == m_selected)
            painter.fillRect(KXUserPageLayout::segmentUnderline(i, count, size()), KXStyle::confirmColor());
    }
}

void KXUserPageSegments::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void KXUserPageSegments::mouseReleaseEvent(QMouseEvent* event) {
    const int count = int(m_titles.size());
    if (!KXUserPageLayout::segmentsHittable(count, width()))
        return;
    const int index = KXUserPageLayout::segmentAt(event->position().x(), count, width());
    if (index != m_selected)
        setSelectedSegmentIndex(std::clamp(index, 0, count - 1), true);
}

namespace KXUserPageViews {

void onTap(QWidget* target, std::function<void()> block) {
    new UserPageTapFilter(target, std::move(block));
}

} // namespace KXUserPageViews
