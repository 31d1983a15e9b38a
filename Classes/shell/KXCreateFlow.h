#pragma once
// The create flow behind the centre menu of the root tab bar, without widgets: every choice
// passes the sign-in gate; the editor and the classic character list wait while packages import
// and need the one-time merge of the built-in character packages first (one merge at a time,
// behind a cover; the action that started it runs again at its end, and a failed merge uncovers
// and opens nothing, so the next try merges again). It also decides the menu's two hints and the
// red dot from the preferences and the shop visit of this run. What it shows and opens goes
// through its host, the root tab bar.
#include "core/KXError.h"

#include <QObject>
#include <QString>
#include <functional>

class KXCreateFlowHost {
  public:
    enum class CharacterList { Classic, Beauty };
    virtual ~KXCreateFlowHost() = default;

    virtual void presentLogin() = 0;
    // The "still downloading" toast.
    virtual void showImportBusy() = 0;
    // Starts the merge of the built-in packages: progress values 0 to 100, then, on a failure,
    // failed instead of 100. Both are called on the main thread.
    virtual void mergePackages(std::function<void(int value)> progress,
                               std::function<void(const KXError& error)> failed) = 0;
    // The full-window cover during a merge, and its progress (0 to 1).
    virtual void showMergeCover() = 0;
    virtual void setMergeProgress(double fraction) = 0;
    virtual void hideMergeCover() = 0;
    virtual void showError(const QString& message) = 0;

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
    bool isMerging() const { return m_merging; }

  private:
    bool importBusy();
    void merge(std::function<void()> again);
    void mergeProgressed(int value, const std::function<void()>& again);
    void mergeFailed(const KXError& error);
    void endMerge();

    KXCreateFlowHost& m_host;
    bool m_shopVisited = false;
    bool m_merging = false;
};
