#include "ReleaseGate.h"
