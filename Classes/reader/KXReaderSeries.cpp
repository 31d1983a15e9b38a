/*
 * Keeps a series menu's comic ids in order with the index of the shown comic, and turns previous
 * and next taps into moves. setMenu rebuilds the list and places the index, and each move shifts
 * it one step.
 */
#include "reader/KXReaderSeries.h"

#include "foundation/KXNumber.h"

#include <QJsonObject>

void KXReaderSeries::setMenu(const QJsonArray& list, qint64 shownComicId) {
    m_ids.clear();
    for (const QJsonValue& entry : list)
        m_ids.append(KXNumber::integerValue(entry.toObject().value(QLatin1String("comic_id"))));
    placeOn(shownComicId);
}

void KXReaderSeries::placeOn(qint64 comicId) {
    m_index = -1;
    // Id 0 is never placed, so an entry without an id cannot become the current place; ids [5, 0,
    // 7] with a shown id of 0 give -1.
    const qsizetype at = m_ids.indexOf(comicId);
    if (at >= 0 && comicId != 0)
        m_index = static_cast<int>(at);
}

KXReaderSeries::Move KXReaderSeries::previous() {
    if (!isLoaded())
        return {};
    // When the place is unknown (-1) or on the first entry, previous does not move.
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
