#pragma once
// The create flow behind the centre menu of the root tab bar, without widgets: every choice
// passes the sign-in gate; the editor and the classic character list wait while packages import
// and need the one-time merge of the built-in character packages first (one merge at a time,
// behind a cover; the action that started it runs again at its end, and a failed merge uncovers
// and opens nothing, so the next try merges again). It also decides the menu's two hints and the
// red dot from the preferences and the shop visit of this run. What it shows and opens goes
// through its host, the root tab bar.
#include "core/KXError.h"
#include "materials/KXPackageMerge.h"

#include <QObject>
#include <QString>
#include <functional>

// The merge of the built-in packages is materials/KXPackageMerge's; the host shows it.
class KXCreateFlowHost : public KXPackageMergeHost {
  public:
    enum class CharacterList { Classic, Beauty };

    virtual void presentLogin() = 0;
    // The "still downloading" toast.
    virtual void showImportBusy() = 0;

    virtual void openEditor() = 0;
    virtual void openCharacterChooser() = 0;
    virtual void dismissCharacterChooser() = 0;
    // Opens the list; shown runs once it is on screen.
    virtual void openCharacterList(CharacterList list, std::function<void()> shown) = 0;
    virtual void openClothesShop() = 0;
    // Tells the server the create button was used (its answer changes nothing).
    virtual void countCentreUse() = 0;
};

class KXCreateFlow : public QObject {
  public:
    // The menu's choices.
    enum Choice : qint64 { Comic = 0, Character = 1, ClothesShop = 2 };
    // What an opening menu does with one of its hints.
    enum class Hint { Show, Leave, Remove };
    struct MenuHints {
        Hint playMethod; // the new-play-method hint over the character button
        Hint shopTitle;  // the new-shop hint over the shop button
    };

    explicit KXCreateFlow(KXCreateFlowHost& host, QObject* parent = nullptr);

    // A choice of the menu (any value other than 0 and 1 is the shop).
    void choose(qint64 choice);
    void createStarting();
    void charactersManaging();
    // The chooser's two lists.
    void openClassicCharacters();
    void openBeautyCharacters();

    MenuHints menuHints() const;
    static bool showsRedDot();
    bool shopVisited() const { return m_shopVisited; }
    bool isMerging() const { return m_merge.isMerging(); }

  private:
    bool importBusy();

    KXCreateFlowHost& m_host;
    KXPackageMerge m_merge;
    bool m_shopVisited = false;
};
