#pragma once
// The Create tab's hub: a header with the start, characters, shop and drafts buttons over the
// mascot. Starting passes the create flow's gates (signed in, no import running, the built-in
// packages merged once behind the loading view) and pushes the editor on the hub's navigation.
#include "materials/KXPackageMerge.h"
#include "shell/KXCreateFlow.h"
#include "shell/KXDrawTitleView.h"
#include "uikit/BaseViewController.h"

#include <QPointer>

class KXCreateViewController : public BaseViewController,
                               public KXCreateFlowHost,
                               public KXDrawTitleViewProtocol {
    Q_OBJECT
  public:
    explicit KXCreateViewController(QObject* parent = nullptr);
    ~KXCreateViewController() override;

    KXDrawTitleView* drawTitleView() const { return m_titleView; }
    void createStarting() { m_flow.createStarting(); }
    // The character list sits behind the same gates as starting: signed in, no import, merged.
    void charactersManaging() { m_flow.openClassicCharacters(); }
    // ---- KXDrawTitleViewProtocol
    void onCreateButton() override { createStarting(); }
    void onCharacterButton() override { charactersManaging(); }
    void onDraftButton() override;
    // Signed out, the shop button asks for a sign-in; signed in it does nothing here.
    void onShopButton() override;
    const KXPackageMergeCover& mergeCover() const { return m_mergeCover; }

    // ---- KXCreateFlowHost
    void presentLogin() override;
    void showImportBusy() override;
    void mergePackages(std::function<void(int)> progress,
                       std::function<void(const KXError&)> failed) override {
        m_mergeCover.mergePackages(std::move(progress), std::move(failed));
    }
    void showMergeCover() override { m_mergeCover.showMergeCover(); }
    void setMergeProgress(double fraction) override { m_mergeCover.setMergeProgress(fraction); }
    void hideMergeCover() override { m_mergeCover.hideMergeCover(); }
    void showError(const QString& message) override;
    void openEditor() override;
    void openCharacterChooser() override;
    void dismissCharacterChooser() override {}
    void openCharacterList(CharacterList list, std::function<void()> shown) override;
    void openClothesShop() override {}
    void countCentreUse() override {}

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void layoutTitleView();
    void push(ViewController* screen);

    KXPackageMergeCover m_mergeCover;
    KXCreateFlow m_flow;
    QPointer<KXDrawTitleView> m_titleView;
};
