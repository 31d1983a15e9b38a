/*
 * Installs one translation table at a time under a mutex. It tries the language name first, then
 * ever shorter prefixes cut at the last '-' or '_'. The installed translator and its language are
 * the shared state, and lookups translate through the app's single context.
 */
#include "core/Localization.h"

#include "core/Bundle.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QTranslator>
#include <memory>

namespace {

QMutex localizationMutex;
std::unique_ptr<QTranslator> installed;
QString installedLanguage;

// The caller must hold the mutex. The translator is removed from the application before it is
// destroyed.
void unloadLocked() {
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    installedLanguage.clear();
}

} // namespace

namespace Localization {

bool load(const QString& language) {
    QMutexLocker lock(&localizationMutex);
    // Unloading first means any failure leaves English shown rather than the previous table.
    unloadLocked();
    // The name becomes part of a path: letters, digits, "-" and "_" only.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!valid.match(language).hasMatch())
        return false;
    QString candidate = language;
    while (!candidate.isEmpty()) {
        const QString path = Bundle::resourcesPath() + QStringLiteral("/translations/tessel_") + candidate +
                             QStringLiteral(".qm");
        // The first existing file decides the result: if it fails to load or install, no shorter
        // name is tried.
        if (QFileInfo::exists(path)) {
            auto translator = std::make_unique<QTranslator>();
            if (translator->load(path) && QCoreApplication::installTranslator(translator.get())) {
                installed = std::move(translator);
                installedLanguage = candidate;
                return true;
            }
            return false;
        }
        const qsizetype dash =
            std::max(candidate.lastIndexOf(QLatin1Char('-')), candidate.lastIndexOf(QLatin1Char('_')));
        // Cutting stops at a name with no separator after its first character, so "zh" becomes
        // empty and ends the loop.
        candidate = dash > 0 ? candidate.left(dash) : QString();
    }
    return false;
}

void unload() {
    QMutexLocker lock(&localizationMutex);
    unloadLocked();
}

QString currentLanguage() {
    QMutexLocker lock(&localizationMutex);
    return installedLanguage;
}

} // namespace Localization

QString KXLocalizedString(const char* english) {
    return QCoreApplication::translate(Localization::kContext, english);
}

QString KXLocalizedString(const QString& english) {
    return QCoreApplication::translate(Localization::kContext, english.toUtf8().constData());
}
