#include "RecordingEngine.h"
