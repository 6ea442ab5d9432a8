// How the runtime reaches the application object: through this one callback,
// which RuntimeRegisterAppObject (Application.cpp) installs. It offers a
// failure to the object's UnhandledException event (True: handled), and it
// holds the object: the finalisers let the object go by resetting it.
#pragma once

#include "framework/Exceptions.h"

#include <functional>

using AppFailureHandler = std::function<bool(const RuntimeException& error)>;

void RuntimeSetAppFailureHandler(AppFailureHandler handler);
