#include "voice/voice_pane.h"

#include <gtest/gtest.h>
