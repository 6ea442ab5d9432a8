// The controls a window holds: text fields and areas, push buttons, labels,
// picture controls and the timer. Each is created for its window, registered
// under its name, and given its look by a property table.
#pragma once

#include "framework/Canvas.h"
#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/TextArea.h"
#include "framework/TextField.h"
#include "framework/Timer.h"
