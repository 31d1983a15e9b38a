// Reachability: the override that tests use, its notifications, and the system reading behind it.
#include "net/Reachability.h"

#include <QNetworkInformation>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The system reading is taken first, before any override, so that the last check can compare
// against it. setOverride emits statusChanged only when the effective status actually changes. Of
// the four override calls below, the repeated ReachableViaWWAN adds no signal, which leaves three.
TEST(ReachabilityTest, OverrideSetsTheStatusAndAnnouncesOnlyChanges) {
    Reachability reachability;
    const Reachability::Status system = reachability.status();
    // The system reading must be one of the three concrete states; Unknown fails here.
    EXPECT_TRUE(system == Reachability::NotReachable || system == Reachability::ReachableViaWWAN ||
                system == Reachability::ReachableViaWiFi);

    QSignalSpy spy(&reachability, &Reachability::statusChanged);
    reachability.setOverride(Reachability::ReachableViaWWAN);
    EXPECT_EQ(reachability.status(), Reachability::ReachableViaWWAN);
    EXPECT_TRUE(reachability.isReachable());
    EXPECT_FALSE(reachability.isReachableViaWiFi());
    reachability.setOverride(Reachability::ReachableViaWWAN); // no change, no signal
    reachability.setOverride(Reachability::NotReachable);
    EXPECT_FALSE(reachability.isReachable());
    reachability.setOverride(Reachability::ReachableViaWiFi);
    EXPECT_TRUE(reachability.isReachableViaWiFi());
    EXPECT_EQ(int(Reachability::ReachableViaWiFi), 2); // the value the download queue compares with

    // The three signals arrive in order: ReachableViaWWAN, NotReachable, ReachableViaWiFi.
    const int expected = 3;
    ASSERT_EQ(spy.count(), expected);
    EXPECT_EQ(spy.at(0).at(0).value<Reachability::Status>(), Reachability::ReachableViaWWAN);
    EXPECT_EQ(spy.at(1).at(0).value<Reachability::Status>(), Reachability::NotReachable);
    EXPECT_EQ(spy.at(2).at(0).value<Reachability::Status>(), Reachability::ReachableViaWiFi);

    // A refresh while overridden announces nothing; clearing the override returns to the system.
    reachability.refresh();
    EXPECT_EQ(spy.count(), expected);
    // Clearing the override restores the reading taken before any override was set.
    reachability.setOverride(std::nullopt);
    EXPECT_EQ(reachability.status(), system);
}

// fromSystem takes the raw integer values of Qt's reachability and transport medium. Any connected
// reachability (Online, Site or Local) on a non-cellular medium maps to ReachableViaWiFi, and
// Cellular maps to ReachableViaWWAN. Disconnected maps to NotReachable whatever the medium, and
// Unknown stays Unknown.
TEST(ReachabilityTest, WiredAndOtherMediaCountAsWiFiAndCellularAsWWAN) {
    using R = QNetworkInformation::Reachability;
    using M = QNetworkInformation::TransportMedium;
    struct Case {
        R reachability;
        M medium;
        Reachability::Status expected;
    };
    const QList<Case> cases{
        {R::Online, M::Ethernet, Reachability::ReachableViaWiFi},
        {R::Online, M::WiFi, Reachability::ReachableViaWiFi},
        {R::Site, M::Unknown, Reachability::ReachableViaWiFi},
        {R::Local, M::Bluetooth, Reachability::ReachableViaWiFi},
        {R::Online, M::Cellular, Reachability::ReachableViaWWAN},
        {R::Disconnected, M::WiFi, Reachability::NotReachable},
        {R::Unknown, M::Ethernet, Reachability::Unknown},
    };
    for (const Case& c : cases) {
        // Labels each case as reachability times ten plus medium, so a failure shows which pair
        // produced it.
        SCOPED_TRACE(int(c.reachability) * 10 + int(c.medium));
        EXPECT_EQ(Reachability::fromSystem(int(c.reachability), int(c.medium)), c.expected);
    }
}

} // namespace
