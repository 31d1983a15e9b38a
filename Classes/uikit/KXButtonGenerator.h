#pragma once
// Ready-made views from plain data: a grid of icon buttons with titles under them in a fixed
// number of columns across the screen, and a cloud of bordered text tags that wraps to new
// lines. Taps on either go to one delegate with the tapped button, whose tag is the entry's index.
#include <QColor>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class Button;
class QWidget;

// Both methods are optional: the defaults do nothing.
class KXButtonsViewDelegate {
  public:
    virtual ~KXButtonsViewDelegate() = default;
    virtual void onButtons(Button* button) { (void)button; }
    virtual void onTags(Button* button) { (void)button; }
};

// Colours of one tag: title, border and background.
struct KXTagColors {
    QColor title;
    QColor border;
    QColor bg;
};

class KXButtonGenerator : public QObject {
    Q_OBJECT
  public:
    static constexpr double kColumnWidth = 50;
    static constexpr double kTitleFontSize = 11;
    static constexpr double kTitleSpacing = 15;
    static constexpr double kTagBorderWidth = 0.5;
    static constexpr double kTagCornerRadius = 3;
    static constexpr double kBackgroundCornerRadius = 5;
    static QColor gridTitleColor() { return QColor(126, 126, 126); }

    explicit KXButtonGenerator(QObject* parent = nullptr);

    double margin = 5;                   // free at each side of the screen
    double paddingY = 15;                // above the first row, between rows, below the last
    double interval = 5;                 // between tags on a line
    QMarginsF tagEdgeInsets{3, 5, 3, 5}; // (left, top, right, bottom): 5 top and bottom, 3 at the sides

    // A QObject implementing KXButtonsViewDelegate, held weakly.
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QObject* delegate() const { return m_delegate; }

    // Entries are maps with "icon" (an address or a path under the users' file base) and "name".
    // The caller positions the view.
    QWidget* buttonsViewWith(const QList<QVariantMap>& entries, int columns, bool withBackground);
    // With no font the platform's button font stays; with no colours the system-button look.
    QWidget* tagsViewWith(const QStringList& tags, const std::optional<QFont>& font,
                          const QList<KXTagColors>& colors = {});

    void tapButtons(Button* sender);
    void tapTags(Button* sender);

  private:
    KXButtonsViewDelegate* delegateObject() const;
    QPointer<QObject> m_delegate;
};
