#pragma once
// "My Character": the signed-in user's classic characters. The store is emptied when the screen loads
// and filled from the server; the selected character shows large at the top with delete and edit, a
// grid of four columns lists them all, and two buttons create a man or a woman (at most 10). Edit and
// create open the classic builder through "DIYSegue". The counter in the bar reads rows/10.
#include "store/KXCharacter.h"
#include "uikit/BaseViewController.h"

#include <QJsonObject>
#include <QList>
#include <memory>
#include <optional>

class BarButtonItem;
class ImageView;
class KXEmptyView;
class KXPlainButton;
class QLabel;
class ScrollView;

class KXCharactersViewController : public BaseViewController {
    Q_OBJECT
  public:
    static constexpr int kMaxCharacters = 10;
    static constexpr int kTopHeight = 228;
    static constexpr int kButtonHeight = 44;

    explicit KXCharactersViewController(QObject* parent = nullptr);
    ~KXCharactersViewController() override;

    QList<std::shared_ptr<KXCharacter>> dataArray() const { return m_data; }
    std::shared_ptr<KXCharacter> mainCharater() const { return m_main; }
    BarButtonItem* counterItem() const { return m_counter; }
    bool isEdit() const { return m_isEdit; }
    KXEmptyView* emptyView() const { return m_empty; }
    QLabel* roleNameLabel() const { return m_name; }

    void getCharacterList();
    void fecthLocalCharacter();
    void refreshMyroleWith(const std::shared_ptr<KXCharacter>& character);
    void createManRole();
    void createWomanRole();
    void editMyCharacter();
    void deleteMyCharacter();
    void selectCharacterAt(int index);
    void clickToBack();
    // "f" when the document's "gender" contains "female" or "f", else "m"; none for no document.
    static QString checkGender(const std::optional<QJsonObject>& document);

    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void create(const QString& sex);
    void openBuilder(const QString& sex);
    void reloadGrid();
    void layoutParts();
    void refreshRightBarbuttonTitle(int count);

    QList<std::shared_ptr<KXCharacter>> m_data;
    std::shared_ptr<KXCharacter> m_main;
    std::optional<QJsonObject> m_characterDict;
    QString m_pendingSex;
    bool m_isEdit = false;
    bool m_flag = false;
    BarButtonItem* m_counter = nullptr;
    QWidget* m_top = nullptr;
    ImageView* m_roleImage = nullptr;
    QLabel* m_name = nullptr;
    KXPlainButton* m_delete = nullptr;
    KXPlainButton* m_edit = nullptr;
    ScrollView* m_grid = nullptr;
    QList<QWidget*> m_cells;
    KXEmptyView* m_empty = nullptr;
    KXPlainButton* m_man = nullptr;
    KXPlainButton* m_woman = nullptr;
};
