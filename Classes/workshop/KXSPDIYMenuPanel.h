#pragma once
// The beauty menu on screen: the part panel (tabs at the bottom, segments, grid) driven by a
// KXSPDIYResViewModel for one placed beauty character. The editor lays it over its lower part while
// such a character is selected. Named "spdiyMenuPanel".
#include "editor/KXCharacterEntity.h"
#include "workshop/KXPartPanel.h"

#include <QPointer>

class KXSPDIYResViewModel;
class KXSPDIYSourceBase;
class ViewController;

class KXSPDIYMenuPanel : public KXPartPanel {
    Q_OBJECT
  public:
    static constexpr int kHeight = 230;

    KXSPDIYMenuPanel(const KXCharacterEntityPtr& character, ViewController* owner, QWidget* parent = nullptr);
    KXSPDIYResViewModel* viewModel() const { return m_model; }
    KXCharacterEntityPtr character() const;

  private:
    void reloadSegments();
    void showSegment(int index);
    void showSource(KXSPDIYSourceBase* source);

    KXSPDIYResViewModel* m_model;
    QPointer<KXSPDIYSourceBase> m_source;
};
