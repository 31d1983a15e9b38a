#pragma once
// The base of the view models behind a tab bar and the resource browser: the tabs, the segments of
// the selected tab (parallel titles, icon names and one identifying text each), their "new" marks,
// and one page data object per segment. The defaults answer "nothing": no tabs, no segments, no marks.
// A model tells a registered target when its pages changed (a package opened, a pick that changes the
// lists).
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class KXResBrowsePageData;

class KXResViewModel : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    virtual QStringList tabTitles() { return {}; }
    virtual QStringList tabIcons() { return {}; }
    virtual QStringList tabSelectedIcons() { return {}; }
    virtual void selectTab(int index) { (void)index; }
    virtual bool tabNewStatusAtIndex(int index) {
        (void)index;
        return false;
    }

    virtual QStringList segmentTitles() { return {}; }
    virtual QStringList segmentIcons() { return {}; }
    virtual QStringList segmentInfo() { return {}; }
    virtual bool segmentNewStatusAtIndex(int index) {
        (void)index;
        return false;
    }
    virtual void didSelectedSegment(int index) { m_segmentIndex = index; }
    qint64 segmentIndex() const { return m_segmentIndex; }

    virtual int numberOfData() { return 0; }
    // The page data object of page i (kept by the model); null outside the pages.
    virtual KXResBrowsePageData* pageDataAtIndex(int index) {
        (void)index;
        return nullptr;
    }

    // The target (held weakly) hears `update` whenever the model's pages changed.
    virtual void addTargetForResBrowseUpdateEvent(QObject* target, std::function<void()> update) {
        m_browseTarget = target;
        m_browseUpdate = std::move(update);
    }

  protected:
    void sendBrowseUpdate() {
        if (m_browseTarget && m_browseUpdate)
            m_browseUpdate();
    }
    qint64 m_segmentIndex = 0;

  private:
    QPointer<QObject> m_browseTarget;
    std::function<void()> m_browseUpdate;
};
