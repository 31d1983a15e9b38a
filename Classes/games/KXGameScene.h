#pragma once
// The base of the game house's scenes. Construction runs a fixed chain of overridable steps
// (initialize, addChildren, setupEvents) through create<T>(); the host then calls preload
// (→ start, which begins the scene's page view), reset ends it, clear detaches the handlers.
// Background music and sound effects play only while "KeySettingsSFX" is on, read at each call.
// The scene owns its one music player; a new playBackgroundMusic replaces (and ends) the old one.
// gameViewDelegate is the hosting screen, not owned: the host sets it before presenting and
// clears it before throwing the scene away.
#include "scene/Scene.h"
#include "scene/SceneMusicPlayer.h"

#include <QColor>
#include <QPointF>
#include <memory>

// What a scene may ask of the screen that hosts it.
class KXGameViewDelegate {
  public:
    virtual ~KXGameViewDelegate() = default;
    virtual void hideTab() = 0;
    virtual void showTab() = 0;
    virtual bool isTabVisible() = 0;
    virtual void quit() = 0;
    virtual void tapHoro() = 0;
};

class KXGameScene : public Scene {
  public:
    // Makes the scene and runs initialize, addChildren and setupEvents, in this order.
    template <class T> static std::shared_ptr<T> create(const QString& name, const QSizeF& size) {
        auto scene = std::make_shared<T>(size);
        scene->setName(name);
        scene->initialize();
        scene->addChildren();
        scene->setupEvents();
        return scene;
    }
    explicit KXGameScene(const QSizeF& size);
    ~KXGameScene() override;

    // The steps of a scene; subclasses call the base first.
    virtual void initialize();
    virtual void setupEvents() {}
    virtual void removeEvents() {}
    virtual void addChildren() {}
    virtual void reset();
    virtual void clear();
    virtual void preload();
    virtual void start();
    QPointF center() const;

    // "name.ext" among the app resources, looped 100 times.
    void playBackgroundMusic(const QString& fileName);
    void stopBackgroundMusic();
    void playSound(const QString& fileName);
    SceneMusicPlayer* musicPlayer() const { return m_musicPlayer.get(); }

    KXGameViewDelegate* gameViewDelegate() const { return m_gameViewDelegate; }
    void setGameViewDelegate(KXGameViewDelegate* delegate) { m_gameViewDelegate = delegate; }
    QColor bgColor() const { return m_bgColor; }
    void setBgColor(const QColor& color) { m_bgColor = color; }

    static constexpr int kMusicLoops = 100;

  private:
    std::unique_ptr<SceneMusicPlayer> m_musicPlayer;
    KXGameViewDelegate* m_gameViewDelegate = nullptr;
    QColor m_bgColor;
};
