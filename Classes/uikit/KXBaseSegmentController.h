#pragma once
// Stands between a host screen and a row of segment buttons: the host hands over titles, icon
// names and one info value per segment, places the view it returns and registers a target and
// an action; picking a segment sends the action with that segment's info.
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <optional>

class KXBaseSegmentController : public QObject {
    Q_OBJECT
  public:
    using Action = std::function<void(const QVariant& info)>;

    explicit KXBaseSegmentController(QObject* parent = nullptr);

    // Stores both, but only when neither is missing; otherwise the previous pair stays.
    void addTarget(QObject* target, Action forSegmentSelectedAction);
    // An argument left empty (std::nullopt) keeps the array stored before.
    virtual void updateSegmentWithTitles(const std::optional<QStringList>& titles,
                                         const std::optional<QStringList>& andIcons,
                                         const std::optional<QVariantList>& andSegmentInfo);
    // The view that shows the segments (a new empty view here).
    virtual QWidget* segmentControl();
    virtual void updateSegmentFrame(const QRect& frame);
    virtual void selectIndex(qint64 index);
    // The new-item mark of a segment; rows without one ignore it.
    virtual void setNewStatus(bool status, qint64 forIndex);

    QObject* target() const { return m_target; }
    void setTarget(QObject* target) { m_target = target; }
    const Action& action() const { return m_action; }
    void setAction(Action action) { m_action = std::move(action); }

    QStringList titles() const { return m_titles; }
    QStringList icons() const { return m_icons; }
    QVariantList infoArray() const { return m_infoArray; }

  protected:
    // Sends the action with the info of segment index, when a live target is registered.
    void sendActionForIndex(qint64 index);

    QStringList m_titles;
    QStringList m_icons;
    QVariantList m_infoArray;

  private:
    QPointer<QObject> m_target;
    Action m_action;
};
