#pragma once
// The beauty builder: the character in a small scene on the left, the part bar on the right, a name
// bubble above the character. A new character starts from the server's base character of its gender,
// a saved one from its document; tapping a package dresses the character in its parts; Done names and
// saves (KXSPDIYSaveRoad); Back leaves after a question. Pushed by the beauty list.
#include "uikit/BaseViewController.h"
#include "workshop/KXSPDIYResBarView.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QVariant>
#include <memory>

class BarButtonItem;
class ImageView;
class JSCharacter;
class JSSPDIYPackage;
class KXPlainButton;
class KXSPDIYSaveRoad;
class KXSPDIYScene;
class SceneView;

class KXSPDIYViewController : public BaseViewController,
                              public KXSPDIYResBarDataSource,
                              public KXSPDIYResBarDelegate {
    Q_OBJECT
  public:
    explicit KXSPDIYViewController(QObject* parent = nullptr);
    ~KXSPDIYViewController() override;
    // A new character of that gender (1 a man, anything else a lady).
    static KXSPDIYViewController* initWithSPDIYCharacterGender(qint64 gender);
    // A saved character: its sex 1 is a man, anything else a lady.
    static KXSPDIYViewController* initWithSPDIYCharacter(const std::shared_ptr<JSCharacter>& character);

    qint64 gender() const { return m_gender; }
    std::shared_ptr<JSCharacter> character() const;
    QString characterName() const { return m_characterName; }
    void setCharacterName(const QString& name);
    KXSPDIYScene* characterScene() const { return m_scene.get(); }
    KXSPDIYResBarView* resBarView() const { return m_bar; }
    KXPlainButton* characterNameButton() const { return m_nameButton; }
    KXSPDIYSaveRoad* saveRoad() const { return m_road; }
    QList<std::shared_ptr<JSSPDIYPackage>> packagesOf(qint64 category) const {
        return m_resDict.value(category);
    }

    void tapCharacterNameButton(bool fromBubble);
    // The name alert's OK with the typed text.
    void acceptName(const QString& typed, bool fromBubble);
    void tapDone();
    void tapDismiss();
    void tapSPDIYShopButton();
    void reloadResListByType(qint64 category);

    // KXSPDIYResBarDataSource
    int numberOfResItemsInCategory(KXSPDIYResBarView* bar, qint64 category) override;
    QString imagePathForResItem(KXSPDIYResBarView* bar, int row, qint64 category) override;
    bool shouldShowCategoryNew(KXSPDIYResBarView* bar, qint64 category) override;
    bool shouldShowResNew(KXSPDIYResBarView* bar, int row, qint64 category) override;
    bool shouldShowResWorn(KXSPDIYResBarView* bar, int row, qint64 category) override;
    // KXSPDIYResBarDelegate
    void refreshResCategory(KXSPDIYResBarView* bar, qint64 category) override;
    void didSelectResCategory(KXSPDIYResBarView* bar, qint64 category) override;
    void didSelectResItem(KXSPDIYResBarView* bar, int row, qint64 category) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

  private:
    void loadCharacter();
    void loadNewCharacter();
    // A failed load offers to try again (retry) or to leave the builder.
    void offerReload(void (KXSPDIYViewController::*retry)());
    void reloadTypesNewTags();
    void dismissVC();
    void layoutParts();
    double sceneSide() const;

    qint64 m_gender = 0;
    std::shared_ptr<JSCharacter> m_character;
    QString m_characterName;
    QMap<qint64, QList<std::shared_ptr<JSSPDIYPackage>>> m_resDict;
    QMap<qint64, qint64> m_newTags;
    std::shared_ptr<KXSPDIYScene> m_scene;
    ImageView* m_background = nullptr;
    QWidget* m_container = nullptr;
    SceneView* m_skView = nullptr;
    KXPlainButton* m_nameButton = nullptr;
    KXSPDIYResBarView* m_bar = nullptr;
    BarButtonItem* m_done = nullptr;
    KXSPDIYSaveRoad* m_road = nullptr;
    bool m_loading = false;
};
