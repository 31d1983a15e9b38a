/*
 * Declares the four floating-point placement values of one facing direction, each read under its
 * own name. JSSPDIYResInfo reads them when it builds a part entry and treats any absent value as
 * 0.
 */
#include "store/JSSPDIYResAtom.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSSPDIYResAtom::staticDescriptor() {
    static const ModelDescriptor d = ModelDescriptor::of<JSSPDIYResAtom>(
        "JSSPDIYResAtom", {
                              field("bound_x", &JSSPDIYResAtom::bound_x),
                              field("bound_y", &JSSPDIYResAtom::bound_y),
                              field("default_x", &JSSPDIYResAtom::default_x),
                              field("default_y", &JSSPDIYResAtom::default_y),
                          });
    return d;
}

QStringList JSSPDIYResAtom::getProperties() {
    return staticDescriptor().keys();
}
