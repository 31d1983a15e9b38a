// Every road fails on a layout fault the window shows after any of its steps (RoadApp's audit), not only
// where a road looks. TESSEL_ROAD_AUDIT=report logs the faults instead, for a look at them all at once;
// TESSEL_ROAD_AUDIT=off leaves the steps unaudited (to measure what the audit costs).
#include "RoadApp.h"

#include <QtGlobal>
#include <gtest/gtest.h>

namespace {

const bool installed = [] {
    if (qgetenv("TESSEL_ROAD_AUDIT") == "off")
        return false;
    const bool reportOnly = qgetenv("TESSEL_ROAD_AUDIT") == "report";
    RoadApp::setLayoutFaultHandler([reportOnly](const RoadApp::LayoutFault& fault) {
        if (reportOnly)
            qWarning().noquote() << "Layout fault on" << fault.screen << ":" << fault.description
                                 << "(seen in" << fault.shot << ")";
        else
            ADD_FAILURE() << "Layout fault on " << fault.screen.toStdString() << ": "
                          << fault.description.toStdString() << " (seen in " << fault.shot.toStdString()
                          << ")";
    });
    return true;
}();

} // namespace
