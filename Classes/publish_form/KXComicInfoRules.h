#pragma once
// What both publish forms decide without widgets: the title a confirmation hands on, the tags they
// open with, the tag line of the second form, and where the second form puts its rows.
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

namespace KXComicInfoRules {

// The typed title with spaces and tabs cut at both ends (line breaks stay) and each double quote
// replaced by two single quotes; none when nothing is left.
std::optional<QString> cleanTitle(const QString& typed);

// The opening selection: the tag string split at commas, or the first default tag when it is empty.
QStringList selectedTags(const QString& tags, const QStringList& defaultTags);

// Only the tags of the default list, in their order (the second form drops custom tags on opening).
QStringList keepDefaultTags(const QStringList& selected, const QStringList& defaultTags);

// "#Name" per tag, joined by single blanks; empty for no tags.
QString tagsLine(const QStringList& tags);

// The second form's frames for a view of `size`: the title band's top is 104 below an older Me
// screen or without a navigation controller, else 40.
struct InfoEditFrames {
    QRect hint;
    QRect titleBand;
    QRect titleLabel; // inside the band
    QRect titleField; // inside the band
    QRect tagsBand;
    QRect tagsTitle;  // inside the band
    QRect tagsLabel;  // inside the band
    QRect chooseTags; // inside the band
    QRect sharePrompt;
    QRect sharePanel;
};
constexpr int kInfoEditMargin = 15;
InfoEditFrames infoEditFrames(QSize size, bool lowered);

} // namespace KXComicInfoRules
