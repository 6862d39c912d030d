// String helpers are inline in bkstring.h; this unit keeps the tools library
// non-empty while its other sources are added.
#include "bkstring.h"
