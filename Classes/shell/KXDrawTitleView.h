#pragma once
// The Create hub's header: the start, characters, shop and drafts buttons over a mascot that
// changes while the start button is held, turning gears and a turning blue circle, and stars that
// twinkle in three areas. The animations run on the animation clock; the hub's refresh notification
// restarts them.
#include <QList>
#include <QString>
#include <QWidget>

class Button;
class ImageView;

class KXDrawTitleViewProtocol {
  public:
    virtual ~KXDrawTitleViewProtocol() = default;
    virtual void onCreateButton() = 0;
    virtual void onShopButton() = 0;
    virtual void onCharacterButton() = 0;
    virtual void onDraftButton() = 0;
};

class KXDrawTitleView : public QWidget {
    Q_OBJECT
  public:
    // One turning part: its period in seconds and its direction.
    struct Turn {
        const char* name;
        double period;
        bool clockwise;
    };
    static const QList<Turn>& turns();
    // The stars of each area, by their twinkle intervals in seconds.
    static QList<double> starIntervals(const QString& area);

    explicit KXDrawTitleView(QWidget* parent = nullptr);
    ~KXDrawTitleView() override;

    // The hub outlives its header; it clears the delegate when it goes.
    void setDelegate(KXDrawTitleViewProtocol* delegate) { m_delegate = delegate; }
    bool stopTwinkle() const { return m_stopTwinkle; }
    // YES lets every star finish its cycle and stay invisible.
    void setStopTwinkle(bool stop) { m_stopTwinkle = stop; }

    void startAnimations();
    void startStaticAnimations();
    void restartAnimations();

    Button* startBtn() const { return m_start; }
    Button* characterBtn() const { return m_character; }
    Button* shopBtn() const { return m_shop; }
    Button* draftBtn() const { return m_draft; }
    ImageView* tesselGirl() const { return m_mascot; }
    // A turning part by name ("blueCircle", "gear1" …).
    ImageView* turningPart(const QString& name) const;
    QWidget* startStarView() const { return m_startStars; }
    QWidget* shopStarView() const { return m_shopStars; }
    QWidget* characterStarView() const { return m_characterStars; }
    // "C_TesselGirl_s" while the start button is down, else "C_TesselGirl".
    QString mascotImageName() const { return m_mascotName; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void showMascot(const QString& name);
    void addStar(QWidget* area, double interval);
    void twinkle(ImageView* star, double interval);

    KXDrawTitleViewProtocol* m_delegate = nullptr;
    bool m_stopTwinkle = false;
    Button* m_start = nullptr;
    Button* m_character = nullptr;
    Button* m_shop = nullptr;
    Button* m_draft = nullptr;
    ImageView* m_mascot = nullptr;
    QList<ImageView*> m_turning;
    QWidget* m_startStars = nullptr;
    QWidget* m_shopStars = nullptr;
    QWidget* m_characterStars = nullptr;
    QString m_mascotName;
};
