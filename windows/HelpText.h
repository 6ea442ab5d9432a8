#pragma once

#include <string>

// The help window's text: UTF-8, lines ended by a carriage return, no line end after the last.
const std::string& HelpText();
