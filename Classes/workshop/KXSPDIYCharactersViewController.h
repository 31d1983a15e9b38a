#pragma once
// The user's beauty characters: the server's list (asked every time the screen is about to show),
// the selected one large in the header with edit and delete, a grid of four columns and two buttons
// that start a new man or lady in the beauty builder. The server's count text ("3/10") is the title
// and gives the limit (10 when it names none). Widgets are named "spdiyEdit", "spdiyDelete",
// "spdiyCreateMan", "spdiyCreateLady", "spdiyCharacter<i>".
#include "uikit/BaseViewController.h"

#include <QList>
#include <memory>

class ImageView;
class JSCharacter;
class KXEmptyView;
class KXPlainButton;
class QLabel;
class ScrollView;

class KXSPDIYCharactersViewController : public BaseViewController {
    Q_OBJECT
  public:
    static constexpr int kDefaultTotal = 10;

    // The counts a count text gives: with "current/total", total is the second number (10 when it is
    // 0 or less) and current the first when it is above 0 and below the total, else the number of
    // characters listed; a text without "/" keeps both as they were.
    struct Counts {
        qint64 total = 0;
        qint64 current = 0;
    };
    static Counts countsFrom(const QString& text, qsizetype listed, Counts previous);

    explicit KXSPDIYCharactersViewController(QObject* parent = nullptr);
    ~KXSPDIYCharactersViewController() override;

    QList<std::shared_ptr<JSCharacter>> characters() const { return m_characters; }
    int selectedCharacterIndex() const { return m_selected; }
    Counts counts() const { return m_counts; }
    QLabel* nameLabel() const { return m_name; }
    KXEmptyView* emptyView() const { return m_empty; }

    void refreshCharactersData();
    void selectCharacterAt(int index);
    void tapEditButton();
    // Asks, then deletes the character that was selected when asked.
    void tapDeleteButton();
    void deleteCharacter(const std::shared_ptr<JSCharacter>& character);
    void tapCreateManButton();
    void tapCreateLadyButton();
    void tapDismiss();

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    bool requireSignIn();
    void create(qint64 gender);
    void reloadGrid();
    void layoutParts();

    QList<std::shared_ptr<JSCharacter>> m_characters;
    int m_selected = 0;
    Counts m_counts;
    QWidget* m_header = nullptr;
    ImageView* m_thumb = nullptr;
    QLabel* m_name = nullptr;
    KXPlainButton* m_edit = nullptr;
    KXPlainButton* m_delete = nullptr;
    ScrollView* m_grid = nullptr;
    QList<QWidget*> m_cells;
    KXEmptyView* m_empty = nullptr;
    KXPlainButton* m_man = nullptr;
    KXPlainButton* m_lady = nullptr;
};
