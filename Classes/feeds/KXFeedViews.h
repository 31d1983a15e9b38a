#pragma once
// Small widget helpers the feed files share: labels in a font and colour, a picture shipped with
// the app in an image view, a child that fills its parent, the pull-up footer switched on and off and
// answering the end of a feed, the tabs' title segments.
#include "core/Localization.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/RefreshControl.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXListPaging.h"
#include "uikit/KXUtilUI.h"
#include "uikit/SubSegmentedControl.h"

#include <QColor>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <functional>

namespace KXFeedViews {

inline void styleLabel(QLabel* label, const QFont& font, const QColor& color) {
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

inline QLabel* label(QWidget* parent, const QFont& font, const QColor& color) {
    auto* made = new QLabel(parent);
    styleLabel(made, font, color);
    return made;
}

inline QColor textColor(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

inline void showPicture(ImageView* view, const QString& name) {
    view->setImage(KXAppImage::named(name));
}

inline QFont light(double size) {
    return Fonts::font(QStringLiteral("HelveticaNeue-Light"), size);
}

inline QFont medium(double size) {
    return Fonts::font(QStringLiteral("HelveticaNeue-Medium"), size);
}

// Keeps a child the size of its parent.
class FillParent : public QObject {
  public:
    FillParent(QWidget* parent, QWidget* child) : QObject(child), m_parent(parent), m_child(child) {
        parent->installEventFilter(this);
        child->setGeometry(parent->rect());
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_parent && event->type() == QEvent::Resize)
            m_child->setGeometry(m_parent->rect());
        return false;
    }

  private:
    QWidget* m_parent;
    QWidget* m_child;
};

inline void fill(QWidget* parent, QWidget* child) {
    new FillParent(parent, child);
}

// The pull-up footer: on, ready for the next page; off, at "no more data" and out of sight.
inline void switchLoadMore(LoadMoreControl* control, bool on) {
    if (on) {
        control->reset();
        control->show();
    } else {
        control->setNoMoreData();
        control->hide();
    }
}

// The end of a feed's table came into view (`end` from its paging): `loadNext` asks for the next page;
// an end just known shows "That's all." and calls `switchOff`. The footer's spinner stops unless a page
// was asked for.
inline void answerEndOfList(KXListPaging::EndAction end, LoadMoreControl* footer,
                            const std::function<void()>& loadNext, const std::function<void()>& switchOff) {
    switch (end) {
    case KXListPaging::EndAction::LoadNext:
        loadNext();
        return;
    case KXListPaging::EndAction::ShowEnd:
        KXUtil::showAlertToastWithMessage(KXLocalizedString("That's all."));
        switchOff();
        break;
    case KXListPaging::EndAction::Nothing:
        break;
    }
    footer->endLoading();
}

// The segments in a tab's navigation bar: white on the bar for the chosen title, pale pink for the
// others, a white line under the chosen one.
inline SubSegmentedControl* titleSegments(const QStringList& titles, const QString& objectName) {
    SubSegmentedControl* segments = SubSegmentedControl::createWithSectionTitles(titles, 0);
    segments->setObjectName(objectName);
    segments->setTitleFormatter([](SubSegmentedControl*, const QString&, int, bool selected) {
        return SubSegmentedControl::TitleStyle{medium(17), selected ? QColor(Qt::white) : QColor("#ffccce")};
    });
    segments->setSelectionIndicatorLocation(SubSegmentedGeometry::IndicatorLocation::Down);
    segments->setSelectionIndicatorColor(Qt::white);
    segments->setSelectionIndicatorHeight(3);
    segments->setBackgroundColor(Qt::transparent);
    return segments;
}

} // namespace KXFeedViews
