// The controls a window holds: text fields and areas, push buttons, labels,
// picture controls and the timer. Each is created for its window, registered
// under its name, and given its look by a property table.
#pragma once

#include "Canvas.h"
#include "Label.h"
#include "PushButton.h"
#include "TextArea.h"
#include "TextField.h"
#include "Timer.h"
