#include "resources/Resources.h"

#include <QtCore/qglobal.h>

void initVodiriResources()
{
    // Registering twice would be harmless, but the program and a test helper may both
    // call this, so once is enough.
    static const bool registered = [] {
        Q_INIT_RESOURCE(vodiri);
        return true;
    }();
    (void)registered;
}
