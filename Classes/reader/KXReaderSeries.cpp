#include "reader/KXReaderSeries.h"

#include "foundation/KXNumber.h"

#include <QJsonObject>

void KXReaderSeries::setMenu(const QJsonArray& list, qint64 shownComicId) {
    m_ids.clear();
    m_index = -1;
    for (const QJsonValue& entry : list)
        m_ids.append(KXNumber::integerValue(entry.toObject().value(QLatin1String("comic_id"))));
    const qsizetype at = m_ids.indexOf(shownComicId);
    if (at >= 0 && shownComicId != 0)
        m_index = static_cast<int>(at);
}

KXReaderSeries::Move KXReaderSeries::previous() {
    if (!isLoaded())
        return {};
    if (m_index <= 0)
        return {Move::Kind::AlreadyFirst, 0};
    --m_index;
    return {Move::Kind::Open, m_ids.at(m_index)};
}

KXReaderSeries::Move KXReaderSeries::next() {
    if (!isLoaded())
        return {};
    if (!hasNext())
        return {Move::Kind::AlreadyLast, 0};
    ++m_index;
    return {Move::Kind::Open, m_ids.at(m_index)};
}
