// Design-time properties: a window's or a control's look, written as a table
// of named values and applied by name.
#pragma once

#include "framework/Text.h"

#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

// Colours are 0x00RRGGBB values.
using PropertyValue = std::variant<bool, int64_t, double, String>;
using Property = std::pair<String, PropertyValue>;
using PropertyTable = std::vector<Property>;
