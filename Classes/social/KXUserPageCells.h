#pragma once
// The two rows that a user's page and the own profile page share: the tags row (KXShowLabelCell, up
// to three coloured rounded tags beside a title, laid out by KXShowLabelLayout) and the ability row
// (KXUserAbilityCell, the six quiz scores as a KXAbilityGraph of length 140).
#include "social/KXShowLabelLayout.h"
#include "ui/TableViewCell.h"
#include "uikit/KXAbilityGraph.h"

#include <QLabel>
#include <memory>

class JSUserProperty;

// A tag box: white centred text on a rounded background.
class KXTagLabel : public QLabel {
    Q_OBJECT
  public:
    explicit KXTagLabel(QWidget* parent = nullptr);
    QColor background() const { return m_background; }
    void setBackground(const QColor& color);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor m_background = Qt::transparent;
};

class KXShowLabelCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXShowLabelCell");
    static constexpr int kFirstTag = 100;
    static const QStringList& palette();

    explicit KXShowLabelCell(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    KXTagLabel* tag1() const { return m_tags.at(0); }
    KXTagLabel* tag2() const { return m_tags.at(1); }
    KXTagLabel* tag3() const { return m_tags.at(2); }
    // The tag box of view tag 100 + index.
    KXTagLabel* tagWithViewTag(int viewTag) const;

    // Lays out the tags (the first three) and answers the row's height: 44, 55 or 80.
    double createLabelsWith(const QStringList& tags);
    // The width of a text at 16 points, as the layout measures a long tag.
    static double measuredWidth(const QString& text);

  protected:
    void layoutSubviews() override;

  private:
    QLabel* m_title;
    std::array<KXTagLabel*, 3> m_tags{};
    QList<QRectF> m_frames;
    QRectF m_titleFrame;
};

class KXUserAbilityCell : public TableViewCell, public KXAbilityGraphDataSource {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXUserAbilityCell");
    static constexpr double kGraphLength = 140;
    static double cellHeight() { return 170; }

    explicit KXUserAbilityCell(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* tipsLabel() const { return m_tips; }
    KXAbilityGraph* abilityGraphView() const { return m_graph; }

    // Shows a user's scores: builds and shows the chart the first time; later redraws only the
    // score hexagon, and only when a score differs (as whole numbers).
    void setProperties(const QList<std::shared_ptr<JSUserProperty>>& properties);
    QList<std::shared_ptr<JSUserProperty>> properties() const { return m_properties; }
    // The last six-entry list's names and scores (none before the first).
    QStringList abilityNames();
    QList<double> abilityValues();
    bool isSameProperties(const QList<std::shared_ptr<JSUserProperty>>& properties) const;

    double graphSizeOfLengh() override { return kGraphLength; }
    QList<double> graphOfAbilityValues() override { return abilityValues(); }
    QStringList graphOfAbilities() override { return abilityNames(); }
    QStringList graphOfAbilityColors() override { return {}; }

  protected:
    void layoutSubviews() override;

  private:
    QLabel* m_title;
    QLabel* m_tips;
    KXAbilityGraph* m_graph;
    QList<std::shared_ptr<JSUserProperty>> m_properties;
    QStringList m_names;
    QList<double> m_values;
    bool m_hasProperties = false;
    bool m_drawed = false;
    bool m_showed = false;
};
