#pragma once
// The star sign of a birthday: its localised name ("Capricorn" … "Sagittarius") and its picture
// ("H_capricorn" …). A birthday is year, month and day joined by "-" ("2000-3-15"), or month and
// day alone ("3-15"); the empty text counts as 2000-1-1. A text whose month and day do not make a
// day of the year gives no sign (the empty text).
#include <QString>

class ConstellationManager {
  public:
    static ConstellationManager& shareManager();

    // The localised name of the sign, or the empty text.
    QString judgeConstellationBy(const QString& birthday) const;
    // The sign's picture name, or the empty text.
    QString constellationImageBy(const QString& birthday) const;
    // The index 0 (Capricorn) to 11 (Sagittarius) of the sign, or -1 when the text names no day.
    static int signIndex(const QString& birthday);

  private:
    ConstellationManager() = default;
};
