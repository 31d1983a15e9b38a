#include "materials/KXLiveBeacon.h"

KXLiveBeacon& KXLiveBeacon::shareBeacon() {
    static KXLiveBeacon beacon; // made once, thread-safely
    return beacon;
}
