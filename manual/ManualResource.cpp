/*
 * Registers the compiled-in resource named manual, so ":/manual" paths open.
 */
#include "manual/ManualResource.h"

#include <QtGlobal>

void initManualResource()
{
    Q_INIT_RESOURCE(manual);
}
