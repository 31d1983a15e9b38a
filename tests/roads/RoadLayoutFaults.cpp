// Every road fails on a layout fault the window shows after any of its steps (RoadApp's audit), not only
// where a road looks. TESSEL_ROAD_AUDIT=report logs the faults instead, for a look at them all at once.
#include "RoadApp.h"

#include <QtGlobal>
#include <gtest/gtest.h>

namespace {

struct KnownFault {
    const char* screen;
    const char* text; // a part of the fault's description
};

// Faults the roads reach today, logged rather than failed until they are mended; a fault not listed
// fails its road.
constexpr KnownFault kKnownFaults[] = {
    {"KXSquareViewController", "springMenuButton"},
    {"KXComicListViewController", "springMenuButton"},
    {"KXSearchResultsController", "Please input words to search comic or user"},
    {"KXGameViewController", "KXHoroscopeView"},
    {"KXComicInfoEditTableController", "tagsPopupView"},
    {"DrawViewController", "materialActionPanel"},
    {"DrawViewController", "drawOverviewPanel"},
    // The follow suggestions after a registration: names cut under "You may like", and the cards'
    // background button reaching under the status bar.
    {"KXGuessLikeController", "KXHotTouchCollectionVoewCell"},
    {"KXGuessLikeController", "\"bkgBtn\""},
};

bool known(const RoadApp::LayoutFault& fault) {
    for (const KnownFault& k : kKnownFaults)
        if (fault.screen == QLatin1String(k.screen) && fault.description.contains(QString::fromUtf8(k.text)))
            return true;
    return false;
}

const bool installed = [] {
    const bool reportOnly = qgetenv("TESSEL_ROAD_AUDIT") == "report";
    RoadApp::setLayoutFaultHandler([reportOnly](const RoadApp::LayoutFault& fault) {
        if (reportOnly || known(fault))
            qWarning().noquote() << "Layout fault on" << fault.screen << ":" << fault.description;
        else
            ADD_FAILURE() << "Layout fault on " << fault.screen.toStdString() << ": "
                          << fault.description.toStdString();
    });
    return true;
}();

} // namespace
