#pragma once
// A plain screen with its title, standing for a screen whose own subsystem is not in the app yet.
// It takes the values the routes hand to the real screen (comic id and mode, news id, topic id,
// message category) and keeps them as properties, so the routes are the same either way.
#include "uikit/BaseViewController.h"

#include <QVariant>

class KXStandInViewController : public BaseViewController {
    Q_OBJECT
  public:
    explicit KXStandInViewController(const QString& title, QObject* parent = nullptr);

    Q_INVOKABLE void onJSComicIDUpdated(qint64 comicId) { setProperty("comic_id", comicId); }
    Q_INVOKABLE void onJSComicModeUpdated(const QString& mode) { setProperty("mode", mode); }
    Q_INVOKABLE void setNews_id(qint64 newsId) { setProperty("news_id", newsId); }
    Q_INVOKABLE void initWithTopicId(qint64 topicId) { setProperty("topic_id", topicId); }
    Q_INVOKABLE void setMessageType(int type) { setProperty("messageType", type); }

  protected:
    void viewDidLoad() override;
};
