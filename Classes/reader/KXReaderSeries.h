#pragma once
// The series menu of the reader: the comics of the comic's series in series order, and where the
// reader is in it. Flow only, no widgets: the screen asks it which way previous and next go.
#include <QJsonArray>
#include <QList>
#include <QString>

class KXReaderSeries {
  public:
    // What a tap on previous or next leads to.
    struct Move {
        enum class Kind { Nothing, AlreadyFirst, AlreadyLast, Open };
        Kind kind = Kind::Nothing;
        qint64 comicId = 0; // with Open
    };

    // The menu from group_sort_list's "list" (entries without a usable "comic_id" count as 0), and the
    // place of the comic shown: the first entry with its id, −1 when none.
    void setMenu(const QJsonArray& list, qint64 shownComicId);
    bool isLoaded() const { return !m_ids.isEmpty(); }
    int count() const { return static_cast<int>(m_ids.size()); }
    int currentIndex() const { return m_index; }
    QList<qint64> comicIds() const { return m_ids; }

    bool hasPrevious() const { return m_index > 0; }
    bool hasNext() const { return m_index >= 0 && m_index < count() - 1; }

    // Moves the place one step and names the comic to open; nothing while the menu is empty.
    Move previous();
    Move next();
    // Puts the place back on a comic (the first entry with its id, −1 when none): a step whose
    // comic could not be fetched leaves the place where the comic shown is.
    void placeOn(qint64 comicId);

  private:
    QList<qint64> m_ids;
    int m_index = -1;
};
