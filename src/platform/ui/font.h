#pragma once

// The fonts of the forms are made per DPI by the scaling helper.
#include "platform/ui/dpi.h"
