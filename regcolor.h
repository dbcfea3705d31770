// One rule of a rule file.
#pragma once

#include "color.h"
#include "platform/regex.h"

namespace tinct {

/// A compiled pattern and the colour its matches are painted in.
struct regColor {
  Pattern re;
  color clr;
};

}  // namespace tinct
