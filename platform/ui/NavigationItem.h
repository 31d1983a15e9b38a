#pragma once
// What a screen shows in the navigation bar: a title or a title view, and bar button items
// on the left and on the right. The bar rebuilds itself when an item changes.
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class BarButtonItem : public QObject {
    Q_OBJECT
  public:
    explicit BarButtonItem(const QString& title, std::function<void()> action = {},
                           QObject* parent = nullptr);
    BarButtonItem(const QIcon& image, std::function<void()> action = {}, QObject* parent = nullptr);
    // A custom view (the item takes it; the bar shows it as it is).
    explicit BarButtonItem(QWidget* customView, QObject* parent = nullptr);
    ~BarButtonItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QIcon image() const { return m_image; }
    void setImage(const QIcon& image);
    QWidget* customView() const { return m_customView; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    // What a tap on the item does: the action, then triggered().
    void trigger();

  signals:
    void triggered();
    void changed();

  private:
    QString m_title;
    QIcon m_image;
    QPointer<QWidget> m_customView;
    bool m_enabled = true;
    std::function<void()> m_action;
};

class NavigationItem : public QObject {
    Q_OBJECT
  public:
    explicit NavigationItem(QObject* parent = nullptr) : QObject(parent) {}
    ~NavigationItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    // A widget shown in place of the title (the item takes it).
    QWidget* titleView() const { return m_titleView; }
    void setTitleView(QWidget* view);
    // Items are owned by the navigation item.
    QList<BarButtonItem*> leftBarButtonItems() const { return m_left; }
    QList<BarButtonItem*> rightBarButtonItems() const { return m_right; }
    void setLeftBarButtonItem(BarButtonItem* item);
    void setRightBarButtonItem(BarButtonItem* item);
    void setLeftBarButtonItems(const QList<BarButtonItem*>& items);
    void setRightBarButtonItems(const QList<BarButtonItem*>& items);
    bool hidesBackButton() const { return m_hidesBack; }
    void setHidesBackButton(bool hides);
    // The back button's title on the next screen (empty: this item's title, or "Back").
    QString backButtonTitle() const { return m_backTitle; }
    void setBackButtonTitle(const QString& title);

  signals:
    void changed();

  private:
    void adopt(const QList<BarButtonItem*>& items, QList<BarButtonItem*>& slot);

    QString m_title;
    QPointer<QWidget> m_titleView;
    QList<BarButtonItem*> m_left;
    QList<BarButtonItem*> m_right;
    bool m_hidesBack = false;
    QString m_backTitle;
};
