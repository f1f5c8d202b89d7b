#include "StartupFakes.h"
