#pragma once
// The classic builder: the scene with the character at the top, the part panel under it (tabs of the
// part menu at the bottom), a reset button, Back with a leave question and Save. A new character is
// named first; an edit keeps its name and sex. The save road (KXDIYSaveRoad) writes, uploads and
// registers; Save stays disabled while it runs. Opened by the classic list through "DIYSegue".
#include "store/KXCharacter.h"
#include "uikit/BaseViewController.h"

#include <QJsonObject>
#include <QPointer>
#include <memory>
#include <optional>

class BarButtonItem;
class KXDIYResViewModel;
class KXDIYSaveRoad;
class KXDIYScene;
class KXLocalResDataSource;
class KXPartPanel;
class KXPlainButton;
class SceneView;

class KXDIYViewController : public BaseViewController {
    Q_OBJECT
  public:
    explicit KXDIYViewController(QObject* parent = nullptr);
    ~KXDIYViewController() override;

    // Set by the opener before the view loads.
    void setType(qint64 type) { m_type = type; }
    qint64 type() const { return m_type; }
    void setCharacter(const std::shared_ptr<KXCharacter>& character) { m_character = character; }
    std::shared_ptr<KXCharacter> character() const { return m_character; }
    void setCharacterDict(const std::optional<QJsonObject>& document) { m_characterDict = document; }
    std::optional<QJsonObject> characterDict() const { return m_characterDict; }
    void setCharacterSex(const QString& sex) { m_characterSex = sex; }
    QString characterSex() const { return m_characterSex; }

    KXDIYResViewModel* viewModel();
    KXDIYScene* scene() const { return m_scene.get(); }
    SceneView* skView() const { return m_skView; }
    KXPartPanel* panel() const { return m_panel; }
    KXDIYSaveRoad* saveRoad() const { return m_road; }
    BarButtonItem* saveItem() const { return m_save; }

    void onBackTouched();
    void onSaveTouched();
    void resetCharacter();
    // The name popup's OK with the typed text.
    void denominate(const QString& typed);

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void build(const QSize& size);
    void layoutParts(const QSize& size);
    void reloadSegments();
    void showSegment(int index);
    void openNamePopup();
    void saveCharacter();
    void goback();

    qint64 m_type = 1;
    std::shared_ptr<KXCharacter> m_character;
    std::optional<QJsonObject> m_characterDict;
    QString m_characterSex;
    KXDIYResViewModel* m_viewModel = nullptr;
    std::shared_ptr<KXDIYScene> m_scene;
    SceneView* m_skView = nullptr;
    KXPartPanel* m_panel = nullptr;
    KXPlainButton* m_reset = nullptr;
    KXDIYSaveRoad* m_road = nullptr;
    BarButtonItem* m_save = nullptr;
    bool m_built = false;
};
