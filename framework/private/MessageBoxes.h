// The failure box of the unhandled-exception path (Runtime.cpp).
#pragma once

#include "framework/Text.h"

// A critical box with the message for people; the failure's class, a
// developer's word, only under Show Details.
void ShowFailure(const String& text, const String& className);
