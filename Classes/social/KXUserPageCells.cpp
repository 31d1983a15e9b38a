#include "social/KXUserPageCells.h"

#include "core/Clock.h"
#include "core/Localization.h"
#include "store/JSUserProperty.h"
#include "ui/Fonts.h"
#include "ui/Screen.h"
#include "uikit/KXStyle.h"

#include <QFontMetricsF>
#include <QPainter>

KXTagLabel::KXTagLabel(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 14));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
}

void KXTagLabel::setBackground(const QColor& color) {
    m_background = color;
    update();
}

void KXTagLabel::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_background);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    QLabel::paintEvent(event);
}

const QStringList& KXShowLabelCell::palette() {
    static const QStringList colours = {QStringLiteral("#f0664b"), QStringLiteral("#3898e9"),
                                        QStringLiteral("#a95beb"), QStringLiteral("#eb5b9f"),
                                        QStringLiteral("#7e6ff3"), QStringLiteral("#00aeef"),
                                        QStringLiteral("#3dccb4")};
    return colours;
}

KXShowLabelCell::KXShowLabelCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent), m_title(new QLabel(contentView())) {
    m_title->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 16));
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_titleFrame = QRectF(15, 12, 60, 20);
    m_frames = {QRectF(90, 5, 60, 20), QRectF(100, 5, 60, 20), QRectF(110, 5, 60, 20)};
    for (int i = 0; i < 3; ++i) {
        m_tags.at(i) = new KXTagLabel(contentView());
        m_tags.at(i)->setObjectName(QStringLiteral("tag%1").arg(kFirstTag + i));
    }
    setSelectionStyle(SelectionStyle::None);
}

KXTagLabel* KXShowLabelCell::tagWithViewTag(int viewTag) const {
    const int index = viewTag - kFirstTag;
    return index >= 0 && index < 3 ? m_tags.at(index) : nullptr;
}

double KXShowLabelCell::measuredWidth(const QString& text) {
    const QFontMetricsF metrics(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 16));
    return metrics.boundingRect(QRectF(0, 0, 1e6, 20), Qt::TextSingleLine, text).width();
}

double KXShowLabelCell::createLabelsWith(const QStringList& tags) {
    const KXShowLabelLayout layout =
        KXShowLabelLayout::layout(tags, Screen::size().width(), &KXShowLabelCell::measuredWidth);
    if (layout.empty) {
        for (KXTagLabel* tag : m_tags) {
            tag->setText(QString());
            tag->setBackground(Qt::transparent);
        }
        return layout.height;
    }
    for (int i = 0; i < 3; ++i) {
        const KXShowLabelLayout::Slot& slot = layout.boxes.at(i);
        KXTagLabel* tag = m_tags.at(i);
        tag->setText(slot.text);
        tag->setBackground(slot.text.isEmpty()
                               ? QColor(Qt::transparent)
                               : QColor(palette().at(int(Random::bounded(quint32(palette().size()))))));
        m_frames[i] = slot.frame;
    }
    if (layout.height == KXShowLabelLayout::kRowHeight)
        m_titleFrame = QRectF(KXShowLabelLayout::kTitleX, KXShowLabelLayout::kTop, 60, 20);
    layoutSubviews();
    return layout.height;
}

void KXShowLabelCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    m_title->setGeometry(m_titleFrame.toRect());
    for (int i = 0; i < 3; ++i)
        m_tags.at(i)->setGeometry(m_frames.at(i).toAlignedRect());
}

KXUserAbilityCell::KXUserAbilityCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent), m_title(new QLabel(contentView())),
      m_tips(new QLabel(contentView())), m_graph(new KXAbilityGraph(contentView())) {
    m_title->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 16));
    m_title->setText(KXLocalizedString("Ability"));
    m_tips->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 13));
    m_tips->setText(KXLocalizedString("Go Test"));
    QPalette colours = m_tips->palette();
    colours.setColor(QPalette::WindowText, QColor(QStringLiteral("#767676")));
    m_tips->setPalette(colours);
    m_tips->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSelectionStyle(SelectionStyle::None);
}

void KXUserAbilityCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    m_title->setGeometry(15, 12, 100, 20);
    m_tips->setGeometry(std::max(0, area.width() - 115), 12, 100, 20);
    // The chart keeps its place: its paths were built around its centre. Its view reaches half a
    // corner label past the side corners, so those labels show whole.
    const double chartWidth = kGraphLength + KXAbilityGraphGeometry::labelSide(kGraphLength);
    m_graph->setGeometry(QRectF((area.width() - chartWidth) / 2, 15, chartWidth, 150).toAlignedRect());
}

QStringList KXUserAbilityCell::abilityNames() {
    if (m_properties.size() == 6) {
        QStringList names;
        for (const auto& property : m_properties)
            names << (property ? property->p_name.value_or(QString()) : QString());
        m_names = names;
    }
    return m_names;
}

QList<double> KXUserAbilityCell::abilityValues() {
    if (m_properties.size() == 6) {
        QList<double> values;
        for (const auto& property : m_properties)
            values << double(property ? property->p_score.value_or(0) : 0);
        m_values = values;
    }
    return m_values;
}

bool KXUserAbilityCell::isSameProperties(const QList<std::shared_ptr<JSUserProperty>>& properties) const {
    if (properties.isEmpty())
        return true;
    // Never given: all zeros. Given but shorter: changed, and no index outside it is read.
    if (m_hasProperties && m_properties.size() < properties.size())
        return false;
    for (qsizetype i = 0; i < properties.size(); ++i) {
        const qint64 fresh = properties.at(i) ? properties.at(i)->p_score.value_or(0) : 0;
        const qint64 old =
            !m_hasProperties || !m_properties.at(i) ? 0 : m_properties.at(i)->p_score.value_or(0);
        if (fresh != old)
            return false;
    }
    return true;
}

void KXUserAbilityCell::setProperties(const QList<std::shared_ptr<JSUserProperty>>& properties) {
    const bool same = isSameProperties(properties);
    m_properties = properties;
    m_hasProperties = true;
    if (!m_drawed) {
        layoutSubviews();
        m_graph->setDataSource(this);
        m_graph->drawGraph();
        m_drawed = true;
    } else if (m_showed && !same) {
        m_graph->redrawAbilityHexagon();
    }
    if (!m_showed) {
        m_graph->showGraph(true);
        m_showed = true;
    }
}
